#pragma once
#include "chart/ChartRow.h"
#include "chart/DayHistory.h"
#include "model/TemperatureData.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvaro
{

class Database;
class _TemperatureData;

// Stores one day of the chart: inside one transaction the stored document is
// read again, `day` replaces or joins the stored day of its date (keeping that
// day's log and appending one entry: "1" the first time, "2" afterwards) and
// the result is written. On success `chart` holds the new document and its
// days; otherwise it is left as it was (closed when the patient was deleted).
// Days saved meanwhile by another workstation stay. The chart's history gets
// the day before and after, and the access audit an entry naming the day, in
// the same transaction, as `kind` made it: the entry dialog (录入 or 修改) or
// the ward round (批量录入).
ChartStoreResult SaveDay(Database& db, _TemperatureData& chart, TemperatureData day,
                         const QString& operatorName,
                         const QDateTime& now = QDateTime::currentDateTime(),
                         ChartChangeKind kind = ChartChangeKind::Entry);

// What was seen of a stored day: how many log entries it had and the last of
// them; both empty for a day without a record.
struct DayMark {
    qsizetype entries = 0;
    OperationLogInfo last;
    bool operator==(const DayMark&) const = default;
};
DayMark MarkOf(const TemperatureDataMap& days, const QString& date);

// A stored day that changed after it was seen.
struct DayConflict {
    TemperatureData stored; // without a record, only its Date is set
    bool recorded = false;
    DayMark mark;
};

// SaveDay, but only while the stored day still bears `seen`; otherwise
// nothing is written and `conflict` tells what is stored. The check and the
// save are one transaction.
ChartStoreResult SaveSeenDay(Database& db, _TemperatureData& chart, TemperatureData day,
                             const QString& operatorName, const DayMark& seen,
                             std::optional<DayConflict>& conflict,
                             const QDateTime& now = QDateTime::currentDateTime(),
                             ChartChangeKind kind = ChartChangeKind::Entry);

} // namespace kelvaro
