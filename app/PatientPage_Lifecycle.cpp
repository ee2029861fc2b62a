/*
 * Carries out discharge, the undoing of discharge, and deletion of the list's selected patient.
 * Each action asks ConfirmSelectedPatient first, runs through a WardService of the logged-in user,
 * and reports a refusal. On success it calls ShowPatientChange, so the list and the tree take the
 * change.
 */
#include "app/PatientPage.h"
#include "app/Session.h"
#include "app/U_Main_Backup.h"

#include "ui/MessageBox.h"
#include "ward/WardService.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

namespace kelvaro
{

QString PatientPage::SelectedPatientText() const
{
    // The record gives the stored column values of the current row.
    const QSqlRecord patient = PatientListModel->record(PatientList->currentIndex().row());
    return QStringLiteral("姓名：%1　住院号：%2")
        .arg(patient.value(QStringLiteral("Name")).toString(),
             patient.value(QStringLiteral("SerialNumber")).toString());
}

// None of these actions can be taken back: Enter answers No.
std::optional<QString> PatientPage::ConfirmSelectedPatient(const QString& question)
{
    const std::optional<QString> contentID = SelectedContentID();
    if (!contentID) {
        MessageBox::Information(this, QStringLiteral("请选择病人!"));
        return std::nullopt;
    }
    // The question is passed with Default::No and the patient's text, so the nurse sees which
    // patient the action is for.
    if (!MessageBox::Question(this, question, MessageBox::Default::No, SelectedPatientText()))
        return std::nullopt;
    return contentID;
}

void PatientPage::ShowWardFailure(const WardService& ward, const QString& failed,
                                  const QString& reason)
{
    // For an archived record only the reason is shown, because retrying cannot help; other
    // refusals show the action's failure line above the reason.
    if (ward.refusal() == WardRefusal::Archived)
        MessageBox::Information(this, reason);
    else
        MessageBox::Information(this, failed, reason);
}

void PatientPage::BtnOutHosClick()
{
    const std::optional<QString> contentID =
        ConfirmSelectedPatient(QStringLiteral("确认病人出院，出院后体温单将不能修改?"));
    if (!contentID)
        return;
    QString reason;
    // The discharge time is the moment the nurse confirmed.
    if (!WardService(session_.DBConnect, session_.UserNumber)
             .Discharge(*contentID, QDateTime::currentDateTime(), &reason)) {
        MessageBox::Information(this, QStringLiteral("病人出院失败，请重试!"), reason);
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
    QString reason;
    WardService ward(session_.DBConnect, session_.UserNumber);
    if (!ward.UndoDischarge(*contentID, &reason)) {
        ShowWardFailure(ward, QStringLiteral("病人出院回退失败，请重试!"), reason);
        return;
    }
    // Here the message comes before ShowPatientChange, the reverse of the order in discharge.
    MessageBox::Information(this, QStringLiteral("病人出院回退成功!"));
    ShowPatientChange();
}

// A marked backup comes first, so that a deleted patient can still be found
// in a copy; a failed copy does not stop the deletion. The chart's history
// keeps his days.
void PatientPage::BtnCalcPriceClick()
{
    const std::optional<QString> contentID = ConfirmSelectedPatient(
        QStringLiteral("确认删除选择的病人，删除后病人数据将不能恢复，请确认?"));
    if (!contentID)
        return;
    BackupQuietly(session_, this, true);
    QString reason;
    WardService ward(session_.DBConnect, session_.UserNumber);
    if (!ward.Delete(*contentID, &reason)) {
        ShowWardFailure(ward, QStringLiteral("删除病人失败，请重试!"), reason);
        return;
    }
    // No success message is shown; the patient is simply gone from the re-read list.
    ShowPatientChange();
}

} // namespace kelvaro
