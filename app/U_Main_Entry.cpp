#include "app/Session.h"
#include "app/U_Main_ChartPage.h"

#include "forms/U_EditData.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBox.h"

namespace kelvaro
{

namespace
{

// Runs the entry dialog on the open chart; the document it last stored, or
// the one it was given when nothing was stored.
QByteArray RunEntryDialog(Session& session, QWidget* parent)
{
    const _TemperatureData& chart = *session.ChartData;
    TF_EditData dialog(session.DBConnect, parent);
    dialog.DayText = chart.InHospitalDate;
    dialog.Operator = session.UserNumber;
    dialog.PatientID = chart.PatientID;
    dialog.SerialNumber = chart.SerialNumber;
    dialog.DocumentText = chart.GetDocumentText();
    dialog.StartHour = session.StartHour;
    RunModal(dialog);
    return dialog.DocumentText;
}

} // namespace

void ChartPage::BtnInputDataClick()
{
    if (!session_.HasOpenPatient()) {
        MessageBox::Information(this, QStringLiteral("没有发现病人信息，不能录入体温单数据!"));
        return;
    }
    if (session_.PatientStatus == 2) {
        MessageBox::Information(this, QStringLiteral("出院病人的体温单信息不允许修改!"));
        return;
    }
    const QByteArray handedOver = session_.ChartData->GetDocumentText();
    const QByteArray document = RunEntryDialog(session_, this);
    // The chart on view may have followed other workstations while the dialog
    // was open: only what the dialog stored replaces it, and what others stored
    // since shows too.
    if (!document.isEmpty() && document != handedOver) {
        session_.ChartData->SetDocumentText(document);
        ShowLiveStatus({}); // the chart is this nurse's own save now
    }
    DrawCurrentWeek();
    FollowChart(std::nullopt);
}

} // namespace kelvaro
