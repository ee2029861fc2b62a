/*
 * Turns a change of a patient's stored chart into history rows and one audit entry. DayChanges
 * walks the before and after day maps together in date order and makes one ChartHistoryEntry for
 * each added, removed or altered day, holding that day's group before and after. Unchanged days
 * get a row only when the chart was carried over from another admission number. RecordChartChange
 * writes the audit entry first and then the rows. RecordReplacedChart and RecordDeletedChart first
 * read the stored document into days.
 */
#include "chart/DayHistory.h"

#include "chart/ChartAudit.h"
#include "chart/ChartRow.h"
#include "chart/_temperaturedata.h"
#include "db/ChartHistory.h"
#include "model/DayGroup.h"

#include <vector>

namespace kelvaro
{

namespace
{

// Only Entry depends on `stored`: a day that existed reads 修改 and a new one reads 录入.
// PatientDeleted leaves the switch and reaches the final return.
QString ActionText(const ChartHistoryNote& note, bool stored)
{
    switch (note.kind) {
    case ChartChangeKind::Entry:
        return stored ? QStringLiteral("修改") : QStringLiteral("录入");
    case ChartChangeKind::WardRound:
        return QStringLiteral("批量录入");
    case ChartChangeKind::Bedside:
        return QStringLiteral("床旁录入");
    case ChartChangeKind::Import:
        return QStringLiteral("导入");
    case ChartChangeKind::Clear:
        return QStringLiteral("清除");
    case ChartChangeKind::PatientDeleted:
        break;
    }
    return QStringLiteral("删除病人");
}

// A side that has no day for the date gives an empty group.
QByteArray GroupOf(const QString& date, const TemperatureData* day)
{
    return day ? DayGroup(date, *day) : QByteArray();
}

ChartHistoryEntry EntryOf(const ChartHistoryNote& note, const QString& date, const QString& action)
{
    ChartHistoryEntry entry;
    entry.PatientID = note.patientId;
    entry.SerialNumber = note.serialNumber;
    entry.ChartDate = date;
    entry.ChangeDate = note.when;
    entry.Operator = note.operatorName;
    entry.Action = action;
    entry.FormerSerialNumber = note.formerSerialNumber;
    return entry;
}

// A day the change leaves as it was: only a carried-over chart records it.
void KeepDay(std::vector<ChartHistoryEntry>& entries, const ChartHistoryNote& note,
             const QString& date, const TemperatureData& day)
{
    if (note.formerSerialNumber.isEmpty())
        return;
    ChartHistoryEntry entry = EntryOf(note, date, QStringLiteral("住院号变更"));
    entry.DayBefore = DayGroup(date, day);
    // Before and after are the same group, so the row's only change is the admission number.
    entry.DayAfter = entry.DayBefore;
    entries.push_back(std::move(entry));
}

// One history row for the day of `date`, null for a day that was not or is
// no more; `changed` gets the day as the row names it, "2015-03-07 修改".
void ChangeDay(std::vector<ChartHistoryEntry>& entries, const ChartHistoryNote& note,
               const QString& date, const TemperatureData* before, const TemperatureData* after,
               QStringList& changed)
{
    // The action comes from whether a day existed before. For Entry, this means a removed day also
    // reads 修改.
    ChartHistoryEntry entry = EntryOf(note, date, ActionText(note, before != nullptr));
    entry.DayBefore = GroupOf(date, before);
    entry.DayAfter = GroupOf(date, after);
    // `changed` collects "date action" texts, which the audit entry receives.
    changed << date + u' ' + entry.Action;
    entries.push_back(std::move(entry));
}

// The history rows of a change, both maps walked together in date order.
std::vector<ChartHistoryEntry> DayChanges(const ChartHistoryNote& note,
                                          const TemperatureDataMap& before,
                                          const TemperatureDataMap& after, QStringList& changed)
{
    std::vector<ChartHistoryEntry> entries;
    auto was = before.begin();
    auto is = after.begin();
    while (was != before.end() || is != after.end()) {
        // A day is gone when `after` is exhausted or `before` holds the smaller date. It is added
        // when `before` is exhausted or `after` holds the smaller date. Otherwise both sides hold
        // the same date. For example, before {03-01, 03-02} and after {03-02, 03-03} give 03-01
        // gone, 03-02 compared and 03-03 added.
        const bool gone = is == after.end() || (was != before.end() && was->first < is->first);
        const bool added = !gone && (was == before.end() || is->first < was->first);
        if (gone)
            ChangeDay(entries, note, was->first, &was->second, nullptr, changed);
        else if (added)
            ChangeDay(entries, note, is->first, nullptr, &is->second, changed);
        else if (was->second != is->second)
            ChangeDay(entries, note, is->first, &was->second, &is->second, changed);
        else
            KeepDay(entries, note, is->first, is->second);
        // Only the consumed sides advance: `before` for a gone day, `after` for an added day, and
        // both for a matched date.
        if (!added)
            ++was;
        if (!gone)
            ++is;
    }
    return entries;
}

} // namespace

ChartHistoryNote NoteOf(const _TemperatureData& chart, ChartChangeKind kind, const QDateTime& when)
{
    // The operator comes from the chart, and the former admission number and file start empty.
    return {chart.PatientID, chart.SerialNumber, chart.Operator, when, kind, {}, {}};
}

// The audit's row first: it reads the database's clock before the hash
// chains' lock is taken, which the history rows then hold to the commit.
bool RecordChartChange(Database& db, const ChartHistoryNote& note, const TemperatureDataMap& before,
                       const TemperatureDataMap& after, QString* error)
{
    QStringList changed;
    const std::vector<ChartHistoryEntry> entries = DayChanges(note, before, after, changed);
    if (!AuditChartChange(db, note, changed, error))
        return false;
    // Writing stops at the first failing row, after the audit entry and any earlier rows have been
    // written.
    for (const ChartHistoryEntry& entry : entries) {
        if (!AppendChartHistory(db, entry, error))
            return false;
    }
    return true;
}

bool RecordReplacedChart(Database& db, ChartHistoryNote note, const QByteArray& stored,
                         const TemperatureDataMap& after, QString* error)
{
    TemperatureDataMap before;
    // The reader's verdict is not checked here; whatever days it yields become `before`.
    ReadStoredDocument(stored, note.patientId, note.serialNumber, before);
    // A non-empty result turns each unchanged day into a 住院号变更 row.
    note.formerSerialNumber = CarriedOverFrom(stored, note.patientId, note.serialNumber);
    return RecordChartChange(db, note, before, after, error);
}

bool RecordDeletedChart(Database& db, const ChartHistoryNote& note, const QByteArray& stored,
                        QString* error)
{
    TemperatureDataMap days;
    // An empty or readable document goes through RecordReplacedChart with no days after, so each
    // stored day becomes a removed-day row; the days read here serve only the test.
    if (stored.isEmpty() || ReadStoredDocument(stored, note.patientId, note.serialNumber, days) !=
                                StoredDocument::Rejected)
        return RecordReplacedChart(db, note, stored, {}, error);
    // A rejected document becomes one row with no chart date and the raw bytes as the day before,
    // and its action is the one for a stored day.
    ChartHistoryEntry entry = EntryOf(note, {}, ActionText(note, true));
    entry.DayBefore = stored;
    return AppendChartHistory(db, entry, error);
}

} // namespace kelvaro
