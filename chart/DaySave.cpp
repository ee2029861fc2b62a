/*
 * Saves one typed day into a patient's stored chart through UpdateStoredChart, which hands the
 * stored days to a callback that builds the next days. StoreDay's callback can first check that
 * the stored day still carries the DayMark the user saw. On a mismatch it reports a DayConflict;
 * otherwise it merges the day with PutDay. SaveDay skips the check and SaveSeenDay makes it.
 * MarkOf gives the compared fingerprint: the log's length and its last entry.
 */
#include "chart/DaySave.h"

#include "chart/DayHistory.h"
#include "chart/_temperaturedata.h"
#include "common/XmlSafeText.h"
#include "model/XmlSafeDay.h"

namespace kelvaro
{

namespace
{

// The day takes over the stored day's log and gets one more entry. It is
// kept as the document carries it, so that the days held are the days stored.
void PutDay(TemperatureDataMap& days, TemperatureData typed, const QString& operatorName,
            const QDateTime& now)
{
    TemperatureData day = XmlSafeDay(std::move(typed));
    // A new day's entry is "1"; a stored day's log is carried over and gets "2". For example, a
    // day with two entries saved again has three, the last of type "2".
    QString type = QStringLiteral("1");
    const auto stored = days.find(day.Date);
    if (stored != days.end()) {
        day.OperationLog = stored->second.OperationLog;
        type = QStringLiteral("2");
        // The stored day is erased first because emplace does not overwrite an existing key.
        days.erase(stored);
    }
    day.OperationLog.push_back(
        {type, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), XmlSafeText(operatorName)});
    days.emplace(day.Date, std::move(day));
}

DayConflict ConflictOf(const TemperatureDataMap& days, const QString& date)
{
    DayConflict conflict;
    // The date is set before the lookup, so a conflict about a missing day still names its date.
    conflict.stored.Date = date;
    conflict.mark = MarkOf(days, date);
    const auto stored = days.find(date);
    if (stored != days.end()) {
        conflict.stored = stored->second;
        conflict.recorded = true;
    }
    return conflict;
}

// With `seen`, a stored day that no longer bears it is left as it is and
// told in `conflict`.
ChartStoreResult StoreDay(Database& db, _TemperatureData& chart, const TemperatureData& day,
                          const QString& operatorName, const QDateTime& now, const DayMark* seen,
                          std::optional<DayConflict>& conflict, ChartChangeKind kind)
{
    // The conflict is cleared first, so it holds a value only when this call found one.
    conflict.reset();
    // A chart without a patient ID stores nothing and returns a default result.
    if (chart.PatientID.isEmpty())
        return {};
    ChartHistoryNote note = NoteOf(chart, kind, now);
    // The history names the given operator rather than the chart's.
    note.operatorName = operatorName;
    const auto putDay = [&](const TemperatureDataMap& stored, TemperatureDataMap& next, QString*) {
        // The mark is checked against the days just read inside the transaction, not against the
        // chart's days in memory. Returning false produces no next days.
        if (seen && MarkOf(stored, day.Date) != *seen) {
            conflict = ConflictOf(stored, day.Date);
            return false;
        }
        // The whole stored map is copied, so days saved elsewhere meanwhile stay.
        next = stored;
        PutDay(next, day, operatorName, now);
        return true;
    };
    return UpdateStoredChart(db, chart, note, putDay);
}

} // namespace

DayMark MarkOf(const TemperatureDataMap& days, const QString& date)
{
    const auto found = days.find(date);
    // An absent day and a day with an empty log both give the empty mark, so "no record" seen
    // matches either.
    if (found == days.end() || found->second.OperationLog.empty())
        return {};
    const OperationLogInfoVec& log = found->second.OperationLog;
    return {qsizetype(log.size()), log.back()};
}

ChartStoreResult SaveDay(Database& db, _TemperatureData& chart, TemperatureData day,
                         const QString& operatorName, const QDateTime& now, ChartChangeKind kind)
{
    std::optional<DayConflict> unused;
    return StoreDay(db, chart, day, operatorName, now, nullptr, unused, kind);
}

ChartStoreResult SaveSeenDay(Database& db, _TemperatureData& chart, TemperatureData day,
                             const QString& operatorName, const DayMark& seen,
                             std::optional<DayConflict>& conflict, const QDateTime& now,
                             ChartChangeKind kind)
{
    return StoreDay(db, chart, day, operatorName, now, &seen, conflict, kind);
}

} // namespace kelvaro
