#pragma once
#include "db/ChartHistory.h"
#include "model/HistoryLine.h"

namespace kelvaro
{

class Database;

// The changed items of one history row, as a nurse reads them: slots under
// the hours of `startHour`, an empty value as "（空）". A row that carried
// the chart over to a new admission number says so as the item "住院号".
HistoryLineVec LinesOfChange(const ChartHistoryEntry& entry, int startHour);

// The lines of the rows ReadChartHistory finds, newest first.
bool ReadHistoryLines(Database& db, const ChartHistoryFilter& filter, int startHour,
                      HistoryLineVec& lines, QString* error = nullptr);

} // namespace kelvaro
