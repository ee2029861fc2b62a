#include "ward/WardService.h"

#include "chart/ChartRow.h"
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
            if (when < found->registration.InHospitalDate)
                return Refuse(WardRefusal::DischargeBeforeAdmission,
                              QStringLiteral("出院时间早于入院时间"), failed);
            return DischargePatient(db_, contentID, when, failed);
        },
        error);
}

bool WardService::UndoDischarge(const QString& contentID, QString* error)
{
    return Guarded(
        [&](QString* failed) {
            std::optional<Admission> found;
            return ClaimIn(contentID, kDischarged, QStringLiteral("病人没有出院，不能出院回退"),
                           found, failed) &&
                   kelvaro::UndoDischarge(db_, contentID, failed);
        },
        error);
}

bool WardService::Delete(const QString& contentID, QString* error)
{
    return Guarded([&](QString* failed) { return DeleteRows(contentID, failed); }, error);
}

bool WardService::CancelAdmission(const QString& contentID, QString* error)
{
    return Guarded(
        [&](QString* failed) {
            std::optional<Admission> found;
            bool empty = false;
            if (!Claim(contentID, found, failed) || !ChartIsEmpty(*found, empty, failed))
                return false;
            if (!empty)
                return Refuse(WardRefusal::ChartHasData,
                              QStringLiteral("病人已有体温单数据，不能取消入院"), failed);
            return DeleteRows(contentID, failed);
        },
        error);
}

bool WardService::DeleteRows(const QString& contentID, QString* error)
{
    return DeletePatient(db_, contentID, error);
}

// No row, an empty document, or a document of this patient without days. One
// that cannot be read counts as holding data.
bool WardService::ChartIsEmpty(const Admission& admission, bool& empty, QString* error)
{
    std::optional<QByteArray> document;
    if (!ReadChartDocument(db_, admission.ContentID, document, error))
        return false;
    TemperatureDataMap days;
    empty = !document || document->isEmpty() ||
            (ReadStoredDocument(*document, admission.ContentID, admission.registration.SerialNumber,
                                days) != StoredDocument::Rejected &&
             days.empty());
    return true;
}

} // namespace kelvaro
