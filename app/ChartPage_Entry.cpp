#include "app/ChartPage.h"
#include "app/Session.h"
#include "db/Patients.h"

#include "forms/U_EditData.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBox.h"

namespace kelvaro
{

void ChartPage::BtnInputDataClick()
{
    if (!session_.HasOpenPatient()) {
        MessageBox::Information(this, QStringLiteral("没有发现病人信息，不能录入体温单数据!"));
        return;
    }
    if (session_.PatientStatus == kDischarged) {
        MessageBox::Information(this, QStringLiteral("出院病人的体温单信息不允许修改!"));
        return;
    }
    // The dialog saves into the chart on view, which may also follow other
    // workstations while it is open.
    TF_EditData dialog(session_.DBConnect, *session_.ChartData, this);
    dialog.StartHour = session_.StartHour;
    dialog.ShowHistory = [this](QWidget* parent, const QDate& day) {
        ShowChartHistory(parent, day);
    };
    RunModal(dialog);
    const QByteArray& saved = dialog.SavedDocument();
    if (session_.ChartData->PatientID.isEmpty() ||
        (!saved.isEmpty() && saved == session_.ChartData->GetDocumentText()))
        ShowLiveStatus({}); // no chart, or this nurse's own save
    DrawCurrentWeek();
    FollowChart(std::nullopt);
}

} // namespace kelvaro
