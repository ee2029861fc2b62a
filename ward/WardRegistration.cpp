/*
 * Registers, changes and transfers patients, each inside Guarded's transaction. Register and
 * Change check that the admission number is free before writing; through Stored, they also turn a
 * later unique-index refusal into the same NumberTaken refusal. Transfer rewrites the claimed
 * registration, changing only its section and bed.
 */
#include "ward/WardService.h"

#include "common/ContentId.h"
#include "common/ReportError.h"
#include "db/AuditLog.h"

namespace kelvaro
{

bool WardService::Register(const PatientRegistration& patient, QString& contentID, QString* error)
{
    // Generated before the transaction, so contentID is set for the caller even when registration
    // fails.
    contentID = NewContentID();
    return Guarded(
        [&](QString* failed) {
            if (contentID.isEmpty())
                return ReportError(QStringLiteral("不能生成病人标识"), failed);
            bool taken = false;
            if (!SerialNumberTaken(db_, patient.SerialNumber, taken, failed))
                return false;
            if (taken)
                return Refuse(WardRefusal::NumberTaken, NumberTakenText(), failed);
            return Stored(InsertPatient(db_, contentID, patient, failed), failed) &&
                   Audit(audit::PatientRegistered, contentID, patient.SerialNumber,
                         Particulars(patient), failed);
        },
        error);
}

bool WardService::Change(const QString& contentID, const PatientRegistration& patient,
                         QString* error)
{
    return Guarded(
        [&](QString* failed) {
            std::optional<Admission> found;
            bool taken = false;
            // This patient's own ContentID is passed, so keeping his own number is not counted as
            // taken.
            if (!Claim(contentID, found, failed) ||
                !SerialNumberTakenByOther(db_, patient.SerialNumber, contentID, taken, failed))
                return false;
            if (taken)
                return Refuse(WardRefusal::NumberTaken, NumberTakenText(), failed);
            return Stored(UpdatePatient(db_, contentID, patient, failed), failed) &&
                   Audit(audit::PatientChanged, contentID, patient.SerialNumber,
                         Particulars(patient), failed);
        },
        error);
}

bool WardService::Transfer(const QString& contentID, const QString& section, const QString& bed,
                           QString* error)
{
    return Guarded(
        [&](QString* failed) {
            std::optional<Admission> found;
            if (!ClaimIn(contentID, kInHospital, QStringLiteral("病人已出院，不能转科转床"), found,
                         failed))
                return false;
            // Copied from the claimed row, so every other particular stays as stored, not as the
            // caller last saw it.
            PatientRegistration moved = found->registration;
            if (!section.isEmpty())
                moved.InHospitalSection = section;
            // The bed is always replaced, so an empty bed clears it, while an empty section keeps
            // the old one.
            moved.BedNo = bed;
            return UpdatePatient(db_, contentID, moved, failed) &&
                   Audit(audit::PatientTransferred, contentID, moved.SerialNumber,
                         Particulars(moved), failed);
        },
        error);
}

} // namespace kelvaro
