#pragma once
#include "app/Session.h"

#include <QDateTime>
#include <QMainWindow>

#include <array>

class QLabel;
class QTabWidget;
class QTimer;

namespace kelvaro
{

class AdminMenu;
class ChartPage;
class PatientPage;

// The main window (F_Main): the pager with the pages "病人管理" (PatientPage)
// and "体温单" (ChartPage), the administrator's menu (AdminMenu), the status
// bar, start-up and closing. It owns the session whose values every part
// shares, and the backup timer; the pages talk to each other through it.
class TF_Main : public QMainWindow
{
    Q_OBJECT

public:
    explicit TF_Main(QWidget* parent = nullptr);
    ~TF_Main() override;

    Session& session() { return session_; }
    const Session& session() const { return session_; }
    // Start-up gave up (no connection, no login): the quit is posted and the
    // window closes without the exit question.
    bool ProgramEnding() const { return programEnding_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void BackDBTimeTimer();

private:
    // Start-up, run once when the window is first shown, and its steps.
    void FormShow();
    bool ConnectAtStartup(ConnectionSettings settings);
    void ExplainMissingFile(const ConnectionSettings& settings);
    bool MakeMissingTables();
    bool RunLogin();
    void ApplyAdminGate();
    void FillStatusBar();
    void SetDefaultDates();
    void TakeLocalSettings();
    void PrepareWard();
    void WarnWithoutPrinter();
    void EndProgram();
    // Closing: the exit question and the backup of the local database file.
    bool FormCloseQuery();
    void FormClose();

    void FormResize();
    void PlaceOnDesktop();
    // Size and maximized state, per workstation in AppConfig.xml.
    void RestoreWindowPlace();
    void SaveWindowPlace();
    void BuildStatusBar();
    void ConnectPages();
    void ShowLiveStatus(const QString& text);

    Session session_;
    AdminMenu* adminMenu_ = nullptr;
    PatientPage* patientPage_ = nullptr;
    ChartPage* chartPage_ = nullptr;
    QTabWidget* Pager = nullptr;
    std::array<QLabel*, 4> StatusPanels{};
    QTimer* BackDBTime = nullptr;
    QDateTime lastBackupCheck_;
    bool shown_ = false;
    bool programEnding_ = false;
};

} // namespace kelvaro
