/*
 * Turns chart history rows into display lines, one per changed item. LinesOfChange decodes the day
 * groups before and after and lists their differences, preceded by an admission-number line for a
 * carried-over row. ReadHistoryLines reads the rows and joins their lines in the order read.
 */
#include "chart/HistoryLines.h"

#include "chart/DayHistory.h"
#include "db/Schema.h"
#include "model/DayDifferences.h"
#include "model/DayGroup.h"

namespace kelvaro
{

namespace
{

QString Shown(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("（空）") : value;
}

// A day that was not, or is no more, reads as a day without values.
TemperatureData DayOf(const QByteArray& group)
{
    TemperatureData day;
    ReadDayGroup(group, day);
    return day;
}

} // namespace

HistoryLineVec LinesOfChange(const ChartHistoryEntry& entry, int startHour)
{
    HistoryLineVec lines;
    // These fields are copied into every line of the row; only the item and the two values differ
    // per line.
    const HistoryLine about{entry.ChangeDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                            entry.Operator,
                            entry.Action,
                            entry.ChartDate,
                            {},
                            {},
                            {}};
    const auto add = [&](const QString& item, const QString& before, const QString& after) {
        HistoryLine line = about;
        line.item = item;
        line.before = Shown(before);
        line.after = Shown(after);
        lines.push_back(std::move(line));
    };
    if (!entry.FormerSerialNumber.isEmpty())
        add(QStringLiteral("住院号"), entry.FormerSerialNumber, entry.SerialNumber);
    // An unchanged day of a carried-over row has no differences, so that row yields only its 住院号
    // line.
    for (const DayDifference& difference :
         DayDifferences(DayOf(entry.DayBefore), DayOf(entry.DayAfter), startHour, DayItems::Record))
        add(difference.item, difference.stored, difference.typed);
    return lines;
}

bool ReadHistoryLines(Database& db, const ChartHistoryFilter& filter, int startHour,
                      HistoryLineVec& lines, QString* error)
{
    ChartHistoryEntryVec entries;
    // The tables are ensured before reading. `lines` is cleared only after both calls succeed, so
    // on failure the caller's lines stay as they were.
    if (!EnsureFirstUseTables(db, error) || !ReadChartHistory(db, filter, entries, error))
        return false;
    lines.clear();
    for (const ChartHistoryEntry& entry : entries) {
        HistoryLineVec more = LinesOfChange(entry, startHour);
        lines.insert(lines.end(), std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
    }
    return true;
}

} // namespace kelvaro
