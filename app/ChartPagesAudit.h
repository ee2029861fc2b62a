#pragma once
#include <QString>

#include <vector>

namespace kelvaro
{

class ChartContent;
class Database;

// Weeks `first` to `last` of a chart.
std::vector<int> Weeks(int first, int last);

// The access audit of a chart's pages that left the program, printed or
// written as a PDF file (`operation`), under `user`: the patient, the weeks
// and `where` they went. Nothing is written for no weeks; a failure to write
// goes to the error log.
void AuditChartPages(Database& db, const QString& user, const ChartContent& chart,
                     const QString& operation, const std::vector<int>& weeks, const QString& where);

} // namespace kelvaro
