#include "app/U_Main.h"

#include "forms/U_EditData.h"
#include "forms/U_EditOption.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBox.h"

namespace kelvaro
{

void TF_Main::BtnInputDataClick()
{
    if (!ChartData || ChartData->PatientID.isEmpty()) {
        MessageBox::Information(this, QStringLiteral("没有发现病人信息，不能录入体温单数据!"));
        return;
    }
    if (PatientStatus == 2) {
        MessageBox::Information(this, QStringLiteral("出院病人的体温单信息不允许修改!"));
        return;
    }
    // The dialog saves into the chart on view, which may also follow other
    // workstations while it is open.
    TF_EditData dialog(DBConnect, *ChartData, this);
    dialog.StartHour = StartHour;
    dialog.ShowHistory = [this](QWidget* parent, const QDate& day) {
        ShowChartHistory(parent, day);
    };
    RunModal(dialog);
    const QByteArray& saved = dialog.SavedDocument();
    if (ChartData->PatientID.isEmpty() ||
        (!saved.isEmpty() && saved == ChartData->GetDocumentText()))
        ShowLiveStatus({}); // no chart, or this nurse's own save
    DrawCurrentWeek();
    FollowChart(std::nullopt);
}

// The next opening of the entry dialog reads the new switches.
void TF_Main::N14Click()
{
    TF_EditOption dialog(DBConnect, UserNumber, this);
    RunModal(dialog);
}

} // namespace kelvaro
