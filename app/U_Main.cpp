/*
 * Builds the main window: a tab pager holding the patient page and the chart page, which both
 * share `session_`, plus the administrator's menu and a status bar of four label panels.
 * `ConnectPages` wires the pages so that a change on one refreshes the other. The constructor then
 * fixes a minimum width, applies any saved size and centres the window on the primary screen. The
 * first `showEvent` runs `FormShow` once.
 */
#include "app/U_Main.h"

#include "app/AdminMenu.h"
#include "app/ChartPage.h"
#include "app/PatientPage.h"
#include "app/PatientTree.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace kelvaro
{

namespace
{
// Used as the window's minimum width, and enforced again by `FormResize` whenever a window that is
// not maximized is narrower than this.
constexpr int kNarrowestWidth = 1000;
// Default size; `RestoreWindowPlace` runs after it and may replace it.
constexpr QSize kClientSize(1057, 716);
// QTimer interval in milliseconds, so one backup check a minute. Each tick only asks
// `BackDBTimeTimer` whether a timed backup is due.
constexpr int kBackupCheckInterval = 60000;
// Fixed widths of the four status panels, in the order of `StatusPanels`. For the last panel, 802
// ends up only as an upper bound.
constexpr std::array kStatusPanelWidths{220, 250, 280, 802};
} // namespace

TF_Main::TF_Main(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("F_Main"));
    setWindowTitle(QStringLiteral("Kelvaro电子体温单"));
    // Parented to the window, so it is deleted with it. It is created here but not started.
    BackDBTime = new QTimer(this);
    BackDBTime->setObjectName(QStringLiteral("BackDBTime"));
    BackDBTime->setInterval(kBackupCheckInterval);

    // Made before the patient page because `PatientPage` takes it in its constructor.
    adminMenu_ = new AdminMenu(session_, this);
    Pager = new QTabWidget(this);
    Pager->setObjectName(QStringLiteral("Pager"));
    patientPage_ = new PatientPage(session_, adminMenu_, Pager);
    chartPage_ = new ChartPage(session_, Pager);
    Pager->addTab(patientPage_, QStringLiteral("病人管理"));
    Pager->addTab(chartPage_, QStringLiteral("体温单"));
    // The patient list is the page shown first.
    Pager->setCurrentIndex(0);
    setCentralWidget(Pager);
    BuildStatusBar();
    // Needs the pages, the admin menu and the timer to exist already, so it runs last among the
    // builders.
    ConnectPages();

    setMinimumWidth(kNarrowestWidth);
    // Size first, then the saved place, then centring, so that `PlaceOnDesktop` centres whatever
    // size was finally restored.
    resize(kClientSize);
    RestoreWindowPlace();
    PlaceOnDesktop();
}

TF_Main::~TF_Main() = default;

// What one page changes, the other takes up.
void TF_Main::ConnectPages()
{
    connect(patientPage_, &PatientPage::PatientsChanged, chartPage_->Tree(),
            &PatientTree::RefreshTreeInPlace);
    // The tab switches before the chart opens, so the chart is loaded into the visible page.
    connect(patientPage_, &PatientPage::PatientChosen, this, [this](const PatientInfo& patient) {
        Pager->setCurrentWidget(chartPage_);
        chartPage_->OpenChart(patient);
    });
    connect(chartPage_, &ChartPage::PatientsChangedElsewhere, patientPage_,
            &PatientPage::RefreshPatientListInPlace);
    connect(chartPage_, &ChartPage::LiveStatusChanged, this, &TF_Main::ShowLiveStatus);
    connect(adminMenu_, &AdminMenu::ParametersClosed, chartPage_, &ChartPage::ReloadAndDrawChart);
    connect(adminMenu_, &AdminMenu::SectionsClosed, patientPage_, &PatientPage::TakeEditedSections);
    connect(adminMenu_, &AdminMenu::DatabaseCompacted, patientPage_,
            &PatientPage::RefreshPatientList);
    connect(BackDBTime, &QTimer::timeout, this, &TF_Main::BackDBTimeTimer);
    // Added to the main window, which stays visible, so the shortcut still fires while the chart
    // page is hidden behind the patient tab.
    addAction(chartPage_->WardRoundShortcut()); // F3 on either page, the list included
}

void TF_Main::BuildStatusBar()
{
    // `i` indexes both `StatusPanels` and `kStatusPanelWidths`; both hold four entries.
    for (size_t i = 0; i < StatusPanels.size(); ++i) {
        auto* panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setFixedWidth(kStatusPanelWidths[i]);
        StatusPanels[i] = panel;
    }
    // A narrow window cuts the last panel rather than growing wider for it.
    QLabel* last = StatusPanels.back();
    // `setFixedWidth` set both the minimum and the maximum to 802. Dropping the minimum to 0 keeps
    // 802 as the maximum, and the Ignored policy keeps the panel's text from widening the bar.
    last->setMinimumWidth(0);
    last->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Only the last panel gets stretch 1, so it takes the spare width up to its 802 maximum.
    for (QLabel* panel : StatusPanels)
        statusBar()->addWidget(panel, panel == last ? 1 : 0);
}

// Panel 2 tells of the chart on view and of the connection.
void TF_Main::ShowLiveStatus(const QString& text)
{
    StatusPanels[2]->setText(text);
    // The panel is fixed at 280 pixels, so the tooltip carries text the panel cuts off.
    StatusPanels[2]->setToolTip(text);
}

// Centres a rectangle of the current size on the primary screen's available area. For example, an
// available area of 1920×1040 has its centre at (960,520). QRect(0,0,1057,716) has its centre at
// (528,357), so the window moves to (432,163). With no screen, the window stays where it is.
void TF_Main::PlaceOnDesktop()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(), size());
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
}

void TF_Main::FormResize()
{
    // A maximized window takes the screen as it is.
    if (!isMaximized() && width() < kNarrowestWidth)
        resize(kNarrowestWidth, height());
}

void TF_Main::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event before the width check.
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TF_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event on every show, for example after restoring from minimized. `shown_`
    // limits start-up to the first one, and it is set before `FormShow` so a show inside start-up
    // cannot enter it again.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

} // namespace kelvaro
