#pragma once
#include "chart/PatientTreeData.h"

#include <QWidget>

#include <optional>

class QBoxLayout;
class QComboBox;
class QDate;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QSqlQueryModel;
class QTableView;
class QToolButton;

namespace kelvaro
{

class Session;
class WardService;
struct PatientListFilter;

// The page "病人管理": its tool bar, the filters, the patient list, and the
// actions on the list's current patient (registration and change, discharge
// and its undoing, deletion, archiving and its undoing). Its tool bar also drops down the
// administrator's menu and closes the window.
class PatientPage : public QWidget
{
    Q_OBJECT

public:
    PatientPage(Session& session, QMenu* adminMenu, QWidget* parent);

    // Start-up fills the section filter once, then refreshes the list.
    void FillSectionFilter();
    void RefreshPatientList();
    // The list's period, set without refreshing it.
    void SetPeriod(const QDate& begin, const QDate& end);
    void ShowAdministratorControls();

public Q_SLOTS:
    // The list takes what is stored now without losing the nurse's place.
    void RefreshPatientListInPlace();
    // The sections were edited: the filter takes them, keeping its choice.
    void TakeEditedSections();

Q_SIGNALS:
    // This nurse registered, changed, discharged, took back or deleted a patient.
    void PatientsChanged();
    // A patient of the list was double-clicked: his chart is wanted.
    void PatientChosen(const PatientInfo& patient);

private Q_SLOTS:
    void BtnExitClick();
    void BtnRefreshPatientListClick();
    void BtnRefreshListClick();
    void BtnCheckAdviceClick();
    void BtnCalcPriceClick();
    void BtnOutHosClick();
    void BtnOutHosReturnClick();
    void BtnArchiveClick();
    void BtnUndoArchiveClick();
    void CBoxStatusChange();
    void CBoxSectionListChange();
    void DTBeginChange();
    void PatientListDblClick(const QModelIndex& index);

private:
    void BuildToolBar(QMenu* adminMenu, QBoxLayout* column);
    void BuildFilters(QBoxLayout* column);
    void BuildList(QBoxLayout* column);
    void ConnectHandlers();

    // The list and the actions on its current row.
    std::optional<QString> SelectedContentID() const;
    // Whom an action on the selected patient acts on, as the list shows him.
    QString SelectedPatientText() const;
    // The selected patient once the nurse answered `question`, which names
    // him, with Yes; the question defaults to No.
    std::optional<QString> ConfirmSelectedPatient(const QString& question);
    // A refused action: `failed` with the ward's reason, or the reason alone
    // when the record is archived (trying again cannot help).
    void ShowWardFailure(const WardService& ward, const QString& failed, const QString& reason);
    void OpenRegistration(const std::optional<QString>& contentID);
    // After this nurse changed a patient: the list is read again from its
    // first row, and the tree takes the change at once (a discharged
    // patient's leaf must not stay open to entry).
    void ShowPatientChange();
    PatientListFilter ListFilter() const;
    // The line under the list names the patients in hospital it leaves out.
    void ShowOutsideDates();

    Session& session_;
    QToolButton* BtnBaseInfo = nullptr;
    QToolButton* BtnRefreshPatientList = nullptr;
    QToolButton* BtnRefreshList = nullptr;
    QToolButton* BtnCheckAdvice = nullptr;
    QToolButton* BtnCalcPrice = nullptr;
    QToolButton* BtnOutHos = nullptr;
    QToolButton* BtnOutHosReturn = nullptr;
    QToolButton* BtnArchive = nullptr;     // the administrator's
    QToolButton* BtnUndoArchive = nullptr; // the administrator's
    QToolButton* BtnExit = nullptr;
    QLineEdit* TxtName = nullptr;
    QLineEdit* TxtSN = nullptr;
    QComboBox* CBoxStatus = nullptr;
    QComboBox* CBoxSectionList = nullptr;
    QLabel* LbType = nullptr;
    QDateEdit* DTBegin = nullptr;
    QDateEdit* DTEnd = nullptr;
    QTableView* PatientList = nullptr;
    QLabel* LbOutsideDates = nullptr;
    QSqlQueryModel* PatientListModel = nullptr;
};

} // namespace kelvaro
