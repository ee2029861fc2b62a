#include "chart/DayHistory.h"

#include "chart/ChartAudit.h"
#include "chart/ChartRow.h"
#include "chart/_temperaturedata.h"
#include "db/ChartHistory.h"
#include "model/DayGroup.h"

namespace kelvaro
{

namespace
{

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
bool RecordKeptDay(Database& db, const ChartHistoryNote& note, const QString& date,
                   const TemperatureData& day, QString* error)
{
    if (note.formerSerialNumber.isEmpty())
        return true;
    ChartHistoryEntry entry = EntryOf(note, date, QStringLiteral("住院号变更"));
    entry.DayBefore = DayGroup(date, day);
    entry.DayAfter = entry.DayBefore;
    return AppendChartHistory(db, entry, error);
}

// One history row for the day of `date`, null for a day that was not or is
// no more; `changed` gets the day as the row names it, "2015-03-07 修改".
bool RecordDayChange(Database& db, const ChartHistoryNote& note, const QString& date,
                     const TemperatureData* before, const TemperatureData* after,
                     QStringList& changed, QString* error)
{
    ChartHistoryEntry entry = EntryOf(note, date, ActionText(note, before != nullptr));
    entry.DayBefore = GroupOf(date, before);
    entry.DayAfter = GroupOf(date, after);
    changed << date + u' ' + entry.Action;
    return AppendChartHistory(db, entry, error);
}

} // namespace

ChartHistoryNote NoteOf(const _TemperatureData& chart, ChartChangeKind kind, const QDateTime& when)
{
    return {chart.PatientID, chart.SerialNumber, chart.Operator, when, kind, {}, {}};
}

// Both maps are walked together in date order.
bool RecordChartChange(Database& db, const ChartHistoryNote& note, const TemperatureDataMap& before,
                       const TemperatureDataMap& after, QString* error)
{
    QStringList changed;
    auto was = before.begin();
    auto is = after.begin();
    while (was != before.end() || is != after.end()) {
        const bool gone = is == after.end() || (was != before.end() && was->first < is->first);
        const bool added = !gone && (was == before.end() || is->first < was->first);
        bool recorded = true;
        if (gone)
            recorded = RecordDayChange(db, note, was->first, &was->second, nullptr, changed, error);
        else if (added)
            recorded = RecordDayChange(db, note, is->first, nullptr, &is->second, changed, error);
        else if (was->second != is->second)
            recorded =
                RecordDayChange(db, note, is->first, &was->second, &is->second, changed, error);
        else
            recorded = RecordKeptDay(db, note, is->first, is->second, error);
        if (!recorded)
            return false;
        if (!added)
            ++was;
        if (!gone)
            ++is;
    }
    return AuditChartChange(db, note, changed, error);
}

bool RecordReplacedChart(Database& db, ChartHistoryNote note, const QByteArray& stored,
                         const TemperatureDataMap& after, QString* error)
{
    TemperatureDataMap before;
    ReadStoredDocument(stored, note.patientId, note.serialNumber, before);
    note.formerSerialNumber = CarriedOverFrom(stored, note.patientId, note.serialNumber);
    return RecordChartChange(db, note, before, after, error);
}

bool RecordDeletedChart(Database& db, const ChartHistoryNote& note, const QByteArray& stored,
                        QString* error)
{
    TemperatureDataMap days;
    if (stored.isEmpty() || ReadStoredDocument(stored, note.patientId, note.serialNumber, days) !=
                                StoredDocument::Rejected)
        return RecordReplacedChart(db, note, stored, {}, error);
    ChartHistoryEntry entry = EntryOf(note, {}, ActionText(note, true));
    entry.DayBefore = stored;
    return AppendChartHistory(db, entry, error);
}

} // namespace kelvaro
