#pragma once
#include "forms/WardRoundModel.h"
#include "ui/UnsavedInput.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QToolButton;

namespace kelvaro
{

class Database;
class DatabaseWatch;
class WardRoundGrid;

// "病区批量录入": one time slot of every patient in hospital in a section,
// typed row by row and stored one patient-day at a time through the same
// day-level save as the entry dialog. Rows other workstations save meanwhile
// follow them, unless the nurse has typed into them.
class TF_WardRound : public QDialog, public UnsavedInput
{
public:
    // `section`: the nurse's own; empty lets her choose (the administrator).
    // `watch`: the window's, whose news update the untouched rows.
    TF_WardRound(Database& db, const QString& section, DatabaseWatch* watch,
                 QWidget* parent = nullptr);

    // Handed over by the main window before the dialog is shown.
    QString Operator; // the logged-in account, lower case
    int StartHour = 2;

    void FormShow();
    void BtnSaveClick();
    void reject() override; // Esc, 退出 and the close box ask first
    // Rows typed into and not stored, or a cell being typed.
    bool HasUnsavedInput() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildTopRow();
    void BuildColumnChooser();
    void LoadSections();
    void LoadRound();
    // A ward's vital signs are on screen: the audit names the section and slot.
    void AuditOpening();
    void RoundChanged();
    bool SaveRows();
    bool ConfirmDoubtful();
    enum class RowSaved { Stored, TakenFromOthers, NotStored };
    RowSaved SaveRow(int row);
    void FollowOthers(const QString& patientId);
    void ShowCounts();
    std::vector<bool> ShownDaily() const;
    void ShowColumn(int column, bool shown);
    void WarnOfScores(const std::vector<int>& savedRows);
    bool SettleTyped(); // false: the nurse stays with what she typed

    Database& db_;
    const QString ownSection_;
    WardRoundModel model_;
    WardRoundModel::Round shownRound_; // what the grid shows, to go back to
    QString shownSection_;

    QComboBox* CBoxSection = nullptr;
    QDateEdit* DTDate = nullptr;
    QComboBox* CBoxSlot = nullptr;
    QToolButton* BtnColumns = nullptr;
    WardRoundGrid* Grid = nullptr;
    QLabel* LbDue = nullptr;
    QLabel* LbSaved = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnCancel = nullptr;
};

} // namespace kelvaro
