/*
 * Archives and unarchives patient records, both by hand and automatically a configured number of
 * days after discharge. Each change runs through Guarded: it claims the admission row in the
 * transaction, checks the state under that claim, writes the archive state, and appends an audit
 * entry in the same transaction. ArchiveDue reads the day count and the due list first. It then
 * repeats the checks for each patient in ArchiveIfDue, each patient in a transaction of its own.
 */
#include "ward/WardService.h"

#include "db/ArchiveDays.h"
#include "db/AuditLog.h"
#include "db/ChartArchive.h"

namespace kelvaro
{

namespace
{

// Local time to the second; this text is the moment kept in the archive state.
QString Moment(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

bool WardService::Archive(const QString& contentID, QString* error)
{
    return Guarded(
        [&](QString* failed) {
            std::optional<Admission> found;
            // ClaimIn also refuses an unknown or already archived patient, so a second archiving
            // is refused rather than repeated.
            if (!ClaimIn(contentID, kDischarged, QStringLiteral("病人没有出院，不能归档"), found,
                         failed))
                return false;
            const QDateTime now = QDateTime::currentDateTime();
            return WriteArchiveState(db_, contentID, {true, Moment(now), auditUser_, {}}, failed) &&
                   Audit(audit::ChartArchived, contentID, found->registration.SerialNumber,
                         Particulars(found->registration), failed);
        },
        error);
}

// The archiving is undone, not forgotten: the row stays with the reason, so
// that the automatic archiving passes the patient by.
bool WardService::UndoArchive(const QString& contentID, const QString& reason, QString* error)
{
    // Trimmed first, so a reason made only of spaces counts as none.
    const QString why = reason.trimmed();
    return Guarded(
        [&](QString* failed) {
            if (why.isEmpty())
                return Refuse(WardRefusal::NoReason, QStringLiteral("请输入取消归档的原因!"),
                              failed);
            std::optional<Admission> found;
            bool archived = false;
            // Claim is not used here because it would refuse the archived record that this step
            // needs; IsArchived runs only when the admission exists.
            if (!ClaimAdmission(db_, contentID, found, failed) ||
                (found && !IsArchived(db_, contentID, archived, failed)))
                return false;
            if (!found)
                return Refuse(WardRefusal::UnknownPatient, QStringLiteral("没有找到此病人"),
                              failed);
            if (!archived)
                return Refuse(WardRefusal::NotArchived, QStringLiteral("该病历没有归档"), failed);
            const QDateTime now = QDateTime::currentDateTime();
            // The row is kept with a false flag and the reason; ArchiveIfDue skips any patient who
            // has a state row, so he is never archived automatically again.
            return WriteArchiveState(db_, contentID, {false, Moment(now), auditUser_, why},
                                     failed) &&
                   Audit(audit::ArchiveUndone, contentID, found->registration.SerialNumber,
                         QStringLiteral("原因：") + why, failed);
        },
        error);
}

bool WardService::ArchiveDue(const QDateTime& now, int& archived, QString* error)
{
    archived = 0;
    int days = 0;
    QStringList due;
    refusal_ = WardRefusal::None;
    if (!ReadArchiveDays(db_, days, error))
        return false;
    // A day count of zero or less turns automatic archiving off: success, with nothing archived.
    if (days <= 0)
        return true;
    if (!PatientsDueForArchive(db_, days, now, due, error))
        return false;
    for (const QString& contentID : due) {
        bool done = false;
        // A failure at one patient stops the loop and returns false; those archived before it stay
        // committed, and archived counts only them.
        if (!Guarded(
                [&](QString* failed) { return ArchiveIfDue(contentID, days, now, done, failed); },
                error))
            return false;
        archived += done ? 1 : 0;
    }
    return true;
}

// Read again under the claim: undone, discharge undone or deleted meanwhile
// leaves him as he is.
bool WardService::ArchiveIfDue(const QString& contentID, int days, const QDateTime& now,
                               bool& archived, QString* error)
{
    std::optional<Admission> found;
    std::optional<ArchiveState> state;
    archived = false;
    if (!ClaimAdmission(db_, contentID, found, error) ||
        !ReadArchiveState(db_, contentID, state, error))
        return false;
    // Example with days 7: a discharge 6 days before now lies after now minus 7 days and waits for
    // a later pass; one exactly 7 days before is not later, so it is archived.
    if (!found || state || found->CurrentStatus != kDischarged ||
        !found->OutHospitalDate.isValid() || found->OutHospitalDate > now.addDays(-days))
        return true;
    archived = true;
    return WriteArchiveState(db_, contentID, {true, Moment(now), auditUser_, {}}, error) &&
           Audit(audit::ChartArchivedAutomatically, contentID, found->registration.SerialNumber,
                 QStringLiteral("原因：出院%1天后自动归档").arg(days), error);
}

} // namespace kelvaro
