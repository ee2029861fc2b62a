#include "app/ChartPage.h"
#include "app/Session.h"
#include "db/Patients.h"

#include "common/ErrorLog.h"
#include "db/ChartArchive.h"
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
    // An archived record opens to be read, and says so.
    const bool archived = PatientArchived(session_.ChartData->PatientID);
    if (session_.PatientStatus == kDischarged && !archived) {
        MessageBox::Information(this, QStringLiteral("出院病人的体温单信息不允许修改!"));
        return;
    }
    // The dialog saves into the chart on view, which may also follow other
    // workstations while it is open.
    TF_EditData dialog(session_.DBConnect, *session_.ChartData, this);
    dialog.StartHour = session_.StartHour;
    dialog.ReadOnly = archived;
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

// Read as the nurse acts: archiving may have come from another workstation.
bool ChartPage::PatientArchived(const QString& contentID)
{
    bool archived = false;
    QString error;
    if (!IsArchived(session_.DBConnect, contentID, archived, &error))
        LogError(QStringLiteral("读取病历归档状态失败，错误原因：") + error);
    return archived;
}

} // namespace kelvaro
