#include "app/ChartPage.h"
#include "app/PatientTree.h"
#include "app/Session.h"

#include "chart/PatientBaseInfo.h"
#include "render/DrawChartPage.h"
#include "ui/EventHook.h"
#include "ui/MessageBox.h"
#include "ward/WardService.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWheelEvent>

namespace kelvaro
{

namespace
{
constexpr QSize kShownPage(800, 1150);
constexpr int kWheelStep = 8;
} // namespace

bool ChartPage::LoadPatientBaseInfo()
{
    QString error;
    const bool found = ReadPatientBaseInfo(session_.DBConnect, *session_.ChartData, &error);
    if (!error.isEmpty())
        MessageBox::Warning(this, QStringLiteral("获取病人基本信息失败!"));
    return found;
}

void ChartPage::ReloadAndDrawChart()
{
    if (!session_.ChartData)
        return;
    LoadPatientBaseInfo();
    session_.ChartData->LoadChart();
    DrawCurrentWeek();
}

// The page is shown unscaled from its top-left corner: what lies beyond the
// image (the page's lowest rows, an offset page's right edge) is cut off.
// Without an open chart (a deleted patient's chart closes) the page is empty.
void ChartPage::DrawCurrentWeek()
{
    if (!session_.ChartData)
        return;
    QImage& bitmap = session_.ChartBitmap;
    if (session_.ChartData->PatientID.isEmpty())
        bitmap.fill(Qt::white);
    FitWeekRange();
    DrawChartPage(bitmap, *session_.ChartData, TxtWeek->value(),
                  session_.PageSettings(ChkOffsetPreView->isChecked()));
    if (bitmap.isNull())
        return;
    QImage shown(kShownPage, QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter(&shown).drawImage(0, 0, bitmap);
    Image->setPixmap(QPixmap::fromImage(shown));
}

// A patient deleted meanwhile shows an empty chart, without a message.
void ChartPage::OpenTreePatient(const PatientInfo& patient)
{
    ShowLiveStatus({}); // it told of the chart on view before
    // Entry judges the status of the chart on view.
    session_.PatientStatus = patient.Status;
    WardService ward(session_.DBConnect, session_.UserNumber);
    QString error;
    if (!ward.OpenPatientChart(*session_.ChartData, patient.ContentID, &error) &&
        ward.refusal() == WardRefusal::Failed)
        MessageBox::Warning(this, QStringLiteral("获取病人基本信息失败!"), error);
}

void ChartPage::OpenChart(const PatientInfo& patient)
{
    if (!session_.ChartData)
        return;
    OpenTreePatient(patient);
    {
        const QSignalBlocker drawnOnce(TxtWeek); // below, whichever week was shown
        TxtWeek->setValue(1);
    }
    DrawCurrentWeek();
}

// Another week of the chart on view is drawn from what it holds; 刷新 and the
// watch of other workstations' saves read it again. An empty box is being
// typed into: nothing to draw yet.
void ChartPage::TxtWeekChange()
{
    if (TxtWeek->text().isEmpty())
        return;
    DrawCurrentWeek();
}

// Runs on the typed text before the box would put back its last valid week,
// so that a week of 0 becomes week 1.
void ChartPage::TxtWeekExit()
{
    bool isNumber = false;
    const int week = TxtWeek->findChild<QLineEdit*>()->text().toInt(&isNumber);
    if (!isNumber || week > 0)
        return;
    const int shown = TxtWeek->value();
    TxtWeek->setValue(1);
    if (shown == 1)
        TxtWeekChange(); // the text changed though the value did not
}

void ChartPage::BtnRefreshClick()
{
    ReloadAndDrawChart();
}

void ChartPage::InstallChartViewHooks()
{
    const std::initializer_list<QObject*> week = {TxtWeek, TxtWeek->findChild<QLineEdit*>()};
    for (QObject* part : week) {
        OnEvent(part, QEvent::FocusOut, [this](QEvent*) {
            TxtWeekExit();
            return false;
        });
    }
    OnEvent(Image, QEvent::Enter, [this](QEvent*) {
        ScrollBox->setFocus();
        return false;
    });
    // One wheel notch moves the picture by one line step of the scroll bar.
    QScrollBar* bar = ScrollBox->verticalScrollBar();
    bar->setSingleStep(kWheelStep);
    OnEvent(ScrollBox->viewport(), QEvent::Wheel, [bar](QEvent* event) {
        const int notch = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (notch < 0 && bar->value() < bar->maximum())
            bar->setValue(bar->value() + bar->singleStep());
        else if (notch > 0 && bar->value() > bar->minimum())
            bar->setValue(bar->value() - bar->singleStep());
        return true;
    });
}

} // namespace kelvaro
