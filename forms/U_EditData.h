#pragma once
#include "chart/DaySave.h"
#include "chart/_temperaturedata.h"
#include "db/DueParameters.h"
#include "db/OptionConfig.h"
#include "ui/UnsavedInput.h"

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace kelvaro
{

class Database;

// The controls of one time slot's page.
struct ImplausibleValue;

struct SlotPage {
    std::vector<QWidget*> edits; // as SlotEditFields lists them: edits, 意识 a combo box
    QCheckBox* ChkHXJ = nullptr;
    QComboBox* CBoxEvent = nullptr;
    QTimeEdit* DTEventTime = nullptr;
    QComboBox* CBoxEventTwo = nullptr;
    QTimeEdit* DTEventTimeTwo = nullptr;
    QLabel* LbScore = nullptr; // the slot's early warning score as typed
};

// Entry of one day of the open patient's chart: six slot pages and the daily
// values. Each save stores the shown day at once; the dialog stays open.
// It works on the chart open in the main window (whose Operator the log
// entries name): after a save that chart holds the stored day. Values the
// page cannot plot are marked as they are typed and asked about before they
// are stored, so is a day outside the stay; typed values are not left
// behind unasked.
class TF_EditData : public QDialog, public UnsavedInput
{
public:
    TF_EditData(Database& db, _TemperatureData& chart, QWidget* parent = nullptr);

    // The day to show first, the admission day unless set before the dialog
    // is shown; then the day last shown or saved.
    QString DayText;
    int StartHour = 2; // handed over by the main window
    // An archived record: the days are shown, nothing can be typed or saved.
    bool ReadOnly = false;
    // The ward's early warning settings, read when the dialog is shown.
    DueParameters WarningParameters;
    // The document the last save stored; empty while nothing was stored.
    const QByteArray& SavedDocument() const { return saved_; }
    // Shows "修改记录" of the chart for a day; the window's, with its printer.
    std::function<void(QWidget* parent, const QDate& day)> ShowHistory;

    void FormShow();
    void SetSlotCaptions();
    void LoadOptions();
    void ClearControls();
    void LoadDay();
    void DTDateChange();
    void BtnSaveClick();
    void reject() override; // 退出, Esc and closing ask about typed values first
    void BtnHistoryClick();
    // The controls differ from the day as it was loaded or last saved.
    bool HasUnsavedInput() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildSlotPage(int slot);
    QWidget* BuildDailyPanel();
    void Governed(QWidget* control, const QString& option);
    void FillSlot(int slot, const TemperatureData& day);
    void FillDaily(const TemperatureData& day);
    void ShowScores();
    void ApplyOptions();
    TemperatureData DayFromControls(const QString& key) const;
    QString ShownDay() const;
    void TakeStoredDay(const DayConflict& conflict);
    bool SaveShownDay(); // true when stored
    bool ConfirmDayInStay();
    bool ConfirmValues(const TemperatureData& typed);
    void FocusValue(const ImplausibleValue& value);
    bool SettleTyped(); // false: the nurse stays with what she typed
    void ShowDate(const QDate& day);
    void ChainFields();
    // The first enabled field of a slot's page, in the order Enter walks it.
    QWidget* FirstField(int slot) const;
    QString PatientLine() const;
    void ShowReadOnly();

    Database& db_;
    _TemperatureData& chart_;
    QByteArray saved_;
    OptionInfoMap options_;
    std::vector<std::pair<QWidget*, QString>> governed_; // controls with an entry option
    // The shown day as it was loaded or last saved here: a save finding the
    // stored day changed since then asks the nurse before it overwrites.
    DayMark seen_;
    TemperatureData loaded_; // the shown day as its controls showed it when loaded or saved

    QLabel* LbPatient = nullptr;
    QDateEdit* DTDate = nullptr;
    QTabWidget* PageCtrl = nullptr;
    std::array<SlotPage, SlotCount> pages_;
    std::vector<QWidget*> daily_; // as DailyFields lists them
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnHistory = nullptr;
    QPushButton* BtnCancel = nullptr;
};

} // namespace kelvaro
