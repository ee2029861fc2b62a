/*
 * Deletes a patient in one transaction after first copying his stored chart into the chart
 * history, so that the delete and the history row either both happen or neither does.
 */
#include "chart/PatientDeletion.h"

#include "chart/DayHistory.h"
#include "chart/PatientBaseInfo.h"
#include "chart/_temperaturedata.h"
#include "db/Charts.h"
#include "db/PatientLifecycle.h"

#include <optional>

namespace kelvaro
{

bool DeletePatientKeepingHistory(Database& db, const QString& contentId,
                                 const QString& operatorName, QString* error)
{
    _TemperatureData chart(&db);
    chart.PatientID = contentId;
    chart.Operator = operatorName;
    std::optional<QByteArray> stored;
    bool registered = false; // a patient deleted meanwhile is not found below
    if (!PrepareChartHistory(db, error) || !db.Transaction(error))
        return false;
    // The header and the stored document are read before DeletePatient removes them, and the first
    // false skips every later step, Commit included.
    const bool deleted = ClaimChart(db, contentId, registered, error) &&
                         ReadPatientBaseInfo(db, chart, error) &&
                         ReadChartDocument(db, contentId, stored, error) &&
                         RecordReplacedChart(db, NoteOf(chart, ChartChangeKind::PatientDeleted),
                                             stored.value_or(QByteArray()), {}, error) &&
                         DeletePatient(db, contentId, error) && db.Commit(error);
    // Any failed step rolls back, so no history row is left behind without the delete.
    if (!deleted)
        db.Rollback();
    return deleted;
}

} // namespace kelvaro
