/*
 * Discharge, undoing a discharge and deleting a patient on the patient page. Each first gets the
 * selected and confirmed content ID from `ConfirmSelectedPatient`, then calls its database
 * routine. It reports a failure and stops, or on success calls `ShowPatientChange` to refresh the
 * views.
 */
#include "app/Session.h"
#include "app/U_Main_Backup.h"
#include "app/U_Main_PatientPage.h"

#include "db/PatientLifecycle.h"
#include "ui/MessageBox.h"

namespace kelvaro
{

// Returns nothing when no row is selected (after saying so) or when the user declines; callers
// then just return.
std::optional<QString> PatientPage::ConfirmSelectedPatient(const QString& question)
{
    const std::optional<QString> contentID = SelectedContentID();
    if (!contentID) {
        MessageBox::Information(this, QStringLiteral("请选择病人!"));
        return std::nullopt;
    }
    if (!MessageBox::Question(this, question))
        return std::nullopt;
    return contentID;
}

void PatientPage::BtnOutHosClick()
{
    const std::optional<QString> contentID =
        ConfirmSelectedPatient(QStringLiteral("确认病人出院，出院后体温单将不能修改?"));
    if (!contentID)
        return;
    // The discharge is stamped with the current local time.
    if (!DischargePatient(session_.DBConnect, *contentID, QDateTime::currentDateTime())) {
        MessageBox::Information(this, QStringLiteral("病人出院失败，请重试!"));
        return;
    }
    ShowPatientChange();
    MessageBox::Information(this, QStringLiteral("办理病人出院成功!"));
}

void PatientPage::BtnOutHosReturnClick()
{
    const std::optional<QString> contentID =
        ConfirmSelectedPatient(QStringLiteral("确认将病人出院回退?"));
    if (!contentID)
        return;
    if (!UndoDischarge(session_.DBConnect, *contentID)) {
        MessageBox::Information(this, QStringLiteral("病人出院回退失败，请重试!"));
        return;
    }
    // The success message is shown before the refresh here, whereas discharge refreshes first.
    MessageBox::Information(this, QStringLiteral("病人出院回退成功!"));
    ShowPatientChange();
}

// A marked backup comes first, so that a deleted patient can still be found
// in a copy; a failed copy does not stop the deletion.
void PatientPage::BtnCalcPriceClick()
{
    const std::optional<QString> contentID = ConfirmSelectedPatient(
        QStringLiteral("确认删除选择的病人，删除后病人数据将不能恢复，请确认?"));
    if (!contentID)
        return;
    // The marker copy is made before the delete; only a copy that could not even be prepared
    // produces a message.
    BackupQuietly(session_, this, true);
    // On failure nothing is refreshed, because the list still shows the patient.
    if (!DeletePatient(session_.DBConnect, *contentID)) {
        MessageBox::Information(this, QStringLiteral("删除病人失败，请重试!"));
        return;
    }
    ShowPatientChange();
}

} // namespace kelvaro
