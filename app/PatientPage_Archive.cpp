/*
 * Archives the list's selected patient, or undoes the archiving, through a WardService that acts
 * as the logged-in user.
 */
#include "app/PatientPage.h"
#include "app/Session.h"

#include "forms/U_ArchiveReason.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBox.h"
#include "ward/WardService.h"

namespace kelvaro
{

void PatientPage::BtnArchiveClick()
{
    // Archiving needs a Yes to the confirmation; if the ward refuses because the record is
    // archived, only the ward's reason is shown.
    const std::optional<QString> contentID =
        ConfirmSelectedPatient(QStringLiteral("确认将此病人的病历归档，归档后体温单将不能修改?"));
    if (!contentID)
        return;
    QString reason;
    WardService ward(session_.DBConnect, session_.UserNumber);
    if (!ward.Archive(*contentID, &reason)) {
        ShowWardFailure(ward, QStringLiteral("病历归档失败，请重试!"), reason);
        return;
    }
    MessageBox::Information(this, QStringLiteral("病历归档成功!"));
}

// The reason is asked for first: without one nothing changes.
void PatientPage::BtnUndoArchiveClick()
{
    const std::optional<QString> contentID = SelectedContentID();
    if (!contentID) {
        MessageBox::Information(this, QStringLiteral("请选择病人!"));
        return;
    }
    // The dialog names the patient; cancelling it leaves the archive untouched.
    TF_ArchiveReason dialog(SelectedPatientText(), this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    QString reason;
    // Any failure shows 取消归档失败 with the reason, unlike archiving, which handles an archived record
    // on its own.
    if (!WardService(session_.DBConnect, session_.UserNumber)
             .UndoArchive(*contentID, dialog.Reason(), &reason)) {
        MessageBox::Information(this, QStringLiteral("取消归档失败，请重试!"), reason);
        return;
    }
    MessageBox::Information(this, QStringLiteral("取消归档成功!"));
}

} // namespace kelvaro
