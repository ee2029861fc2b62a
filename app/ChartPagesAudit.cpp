/*
 * Records chart pages that left the program. Weeks lists consecutive week numbers, and
 * AuditChartPages writes them, with where they went, as one audit record of the patient.
 */
#include "app/ChartPagesAudit.h"

#include "chart/ContinuedPrint.h"
#include "db/AuditLog.h"
#include "model/ChartContent.h"

namespace kelvaro
{

// Weeks(2, 4) gives 2, 3, 4; a last week below the first gives an empty list.
std::vector<int> Weeks(int first, int last)
{
    std::vector<int> weeks;
    for (int week = first; week <= last; ++week)
        weeks.push_back(week);
    return weeks;
}

void AuditChartPages(Database& db, const QString& user, const ChartContent& chart,
                     const QString& operation, const std::vector<int>& weeks, const QString& where)
{
    if (weeks.empty())
        return;
    AppendAuditOrLog(db, {user, operation, PrintedWeeksText(weeks) + QStringLiteral("，") + where,
                          chart.PatientID, chart.SerialNumber});
}

} // namespace kelvaro
