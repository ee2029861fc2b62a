/*
 * Handles discharge, undoing a discharge, deletion and cancelling an admission, each as one
 * Guarded transaction that claims the patient, checks his status, writes and audits. Delete and
 * CancelAdmission both end in DeleteRows, which copies the stored chart into the chart history
 * before the patient row goes. CancelAdmission first reads the chart document and refuses when it
 * holds days.
 */
#include "ward/WardService.h"

#include "chart/ChartRow.h"
#include "chart/DayHistory.h"
#include "db/AuditLog.h"
#include "db/Charts.h"
#include "db/PatientLifecycle.h"

namespace kelvaro
{

bool WardService::Discharge(const QString& contentID, const QDateTime& when, QString* error)
{
    return Guarded(
        [&](QString* failed) {
            // Someone else may have discharged him since the list showed him:
            // his discharge moment stays.
            std::optional<Admission> found;
            if (!ClaimIn(contentID, kInHospital, QStringLiteral("病人已经出院"), found, failed))
                return false;
            // Only a moment strictly before admission is refused; a discharge at the admission
            // moment passes.
            if (when < found->registration.InHospitalDate)
                return Refuse(WardRefusal::DischargeBeforeAdmission,
                              QStringLiteral("出院时间早于入院时间"), failed);
            // The audit text keeps the discharge moment only to the minute.
            return DischargePatient(db_, contentID, when, failed) &&
                   Audit(audit::PatientDischarged, contentID, found->registration.SerialNumber,
                         QStringLiteral("出院时间：") +
                             when.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                         failed);
        },
        error);
}

bool WardService::UndoDischarge(const QString& contentID, QString* error)
{
    return Guarded(
        [&](QString* failed) {
            std::optional<Admission> found;
            // The qualified name calls the database layer's free function, not this member of the
            // same name.
            return ClaimIn(contentID, kDischarged, QStringLiteral("病人没有出院，不能出院回退"),
                           found, failed) &&
                   kelvaro::UndoDischarge(db_, contentID, failed) &&
                   Audit(audit::DischargeUndone, contentID, found->registration.SerialNumber,
                         Particulars(found->registration), failed);
        },
        error);
}

bool WardService::Delete(const QString& contentID, QString* error)
{
    // There is no status check: a patient in hospital and a discharged one are deleted alike,
    // unless archived.
    return Guarded(
        [&](QString* failed) { return DeleteRows(contentID, audit::PatientDeleted, failed); },
        error);
}

bool WardService::CancelAdmission(const QString& contentID, QString* error)
{
    return Guarded(
        [&](QString* failed) {
            std::optional<Admission> found;
            bool empty = false;
            // Claim succeeds only when found holds a value, so *found is set by the time
            // ChartIsEmpty reads it.
            if (!Claim(contentID, found, failed) || !ChartIsEmpty(*found, empty, failed))
                return false;
            if (!empty)
                return Refuse(WardRefusal::ChartHasData,
                              QStringLiteral("病人已有体温单数据，不能取消入院"), failed);
            return DeleteRows(contentID, audit::AdmissionCancelled, failed);
        },
        error);
}

// Each day his chart held stays in the chart's history as 删除病人, found by
// his admission number; a damaged chart stays there whole, as it was stored. One deleted meanwhile
// is gone already: no failure, and nothing to audit.
bool WardService::DeleteRows(const QString& contentID, const QString& operation, QString* error)
{
    std::optional<Admission> found;
    // The row is claimed directly, not through Claim, so a patient already gone is not refused.
    if (!ClaimAdmission(db_, contentID, found, error))
        return false;
    // There is nothing to record and no audit entry, yet the delete still runs for that ContentID.
    if (!found)
        return DeletePatient(db_, contentID, error);
    if (!RefuseArchived(contentID, error))
        return false;
    const PatientRegistration& patient = found->registration;
    const ChartHistoryNote note{contentID,
                                patient.SerialNumber,
                                operator_,
                                QDateTime::currentDateTime(),
                                ChartChangeKind::PatientDeleted,
                                {},
                                {}};
    std::optional<QByteArray> stored;
    // Without a chart row, stored stays empty and an empty document is recorded; the first step
    // that fails stops the chain, so no later step runs.
    return ReadChartDocument(db_, contentID, stored, error) &&
           RecordDeletedChart(db_, note, stored.value_or(QByteArray()), error) &&
           DeletePatient(db_, contentID, error) &&
           Audit(operation, contentID, patient.SerialNumber, Particulars(patient), error);
}

// No row, an empty document, or a document of this patient without days. One
// that cannot be read counts as holding data.
bool WardService::ChartIsEmpty(const Admission& admission, bool& empty, QString* error)
{
    std::optional<QByteArray> document;
    if (!ReadChartDocument(db_, admission.ContentID, document, error))
        return false;
    TemperatureDataMap days;
    // A Rejected result makes empty false whatever days holds, so CancelAdmission keeps the
    // admission.
    empty = !document || document->isEmpty() ||
            (ReadStoredDocument(*document, admission.ContentID, admission.registration.SerialNumber,
                                days) != StoredDocument::Rejected &&
             days.empty());
    return true;
}

} // namespace kelvaro
