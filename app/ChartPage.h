#pragma once
#include "db/ChangeNotices.h"

#include <QWidget>

#include <optional>

class QDate;
class QHBoxLayout;

class QAction;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace kelvaro
{

class DatabaseWatch;
class PatientTree;
class Session;
struct HistoryReport;
struct PatientInfo;

// The page "体温单": the patient tree at the left, the tool bar with the week
// box, the week of the open chart on view, and what starts from there: entry,
// the ward round, the chart's history "修改记录", printing (PrintMenu), the
// tree's menu with the chart files and the FHIR export, and following what
// other workstations store.
class ChartPage : public QWidget
{
    Q_OBJECT

public:
    ChartPage(Session& session, QWidget* parent);

    PatientTree* Tree() const { return tree_; }
    // F3 opens the ward round from anywhere in the window it is added to.
    QAction* WardRoundShortcut() const { return ActWardRound; }
    // Import, export and the FHIR export are offered to the administrator.
    void ShowAdministratorItems();
    // Following other workstations, from the end of start-up on.
    void StartLiveWatch();
    // The tree's double-click, and the list's: the patient's chart from week 1.
    void OpenChart(const PatientInfo& patient);

public Q_SLOTS:
    // Reloads the open patient and his chart from the database, then draws
    // the week in TxtWeek; DrawCurrentWeek only draws and shows it.
    void ReloadAndDrawChart();
    void DrawCurrentWeek();

Q_SIGNALS:
    // Another workstation changed patients: the list takes it up too.
    void PatientsChangedElsewhere();
    // What the status bar says of the chart on view and the connection.
    void LiveStatusChanged(const QString& text);

private Q_SLOTS:
    void BtnRefreshTreeClick();
    void BtnInputDataClick();
    void BtnWardRoundClick();
    void BtnHistoryClick();
    void BtnRefreshClick();
    void TxtWeekChange();
    void TxtWeekExit();
    void AdvPopupMenu3Popup();
    void N8Click();
    void N12Click();
    void N13Click();
    void N15Click();

private:
    // Whether the patient's record is archived: nothing of it may change.
    bool PatientArchived(const QString& contentID);
    void BuildToolBar(QBoxLayout* column);
    void AddWardRound(QHBoxLayout* row);
    QWidget* BuildChartView();
    void BuildTreeMenu();
    void ConnectHandlers();
    void InstallChartViewHooks();
    // The week box reaches every page of the open chart.
    void FitWeekRange();

    bool LoadPatientBaseInfo();
    // Makes `patient` the open chart's patient: his status, and his chart
    // opened in ChartData through the ward service (header and days).
    void OpenTreePatient(const PatientInfo& patient);
    void ShowTreeMenu(const QPoint& at);

    // "修改记录" of the open chart, for one day or, without one, the whole
    // chart; its list printed on the window's printer or written as PDF.
    void ShowChartHistory(QWidget* parent, std::optional<QDate> day);
    void PrintHistory(QWidget* parent, const HistoryReport& report);
    void WriteHistoryPdfFile(QWidget* parent, const HistoryReport& report);

    // Following other workstations: the chart on view and the patient list
    // and tree take what they store, keeping the week, the selection and the
    // scroll positions; the status bar says whose save is shown.
    // True when the chart on view took days stored elsewhere (and said so).
    bool FollowChart(const std::optional<ChartNotice>& notice);
    void FollowLists();
    void FollowLostConnection();
    void FollowRestoredConnection(const QDateTime& when);
    void ShowLiveStatus(const QString& text);

    Session& session_;
    PatientTree* tree_ = nullptr;
    QToolButton* BtnRefreshTree = nullptr;
    QToolButton* BtnInputData = nullptr;
    QToolButton* BtnWardRound = nullptr; // "病区批量录入"
    QAction* ActWardRound = nullptr;     // its key F3
    QToolButton* AdvToolBarMenuButton1 = nullptr;
    QToolButton* BtnRefresh = nullptr;
    QToolButton* BtnHistory = nullptr; // "修改记录": the open chart's history
    QSpinBox* TxtWeek = nullptr;
    QCheckBox* ChkOffsetPreView = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QLabel* Image = nullptr;
    QMenu* AdvPopupMenu3 = nullptr; // the patient tree's popup menu
    QAction* N8 = nullptr;          // "清除病人体温单数据": clear the patient's chart
    QAction* N11 = nullptr;         // separator before import and export
    QAction* N12 = nullptr;         // "导入体温单数据": import a chart file
    QAction* N13 = nullptr;         // "导出体温单数据": export a chart file
    QAction* N15 = nullptr;         // "导出FHIR数据": the vital signs as a FHIR Bundle
    DatabaseWatch* liveWatch_ = nullptr;
    QString liveStatus_;
};

} // namespace kelvaro
