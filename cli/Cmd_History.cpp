/*
 * Writes one patient's chart history as CSV, either for every day or for the single day given by
 * --date. The options are parsed and the date checked first, then the home database is opened and
 * its first-use tables ensured. After that the patient ids for the serial are found and the
 * history lines read with the system's start hour. The CSV is written through WriteWholeOutput to
 * --out.
 */
#include "cli/Commands.h"

#include "chart/DayHistory.h"
#include "chart/HistoryLines.h"
#include "cli/CommandOptions.h"
#include "common/CsvText.h"
#include "common/WholeOutput.h"
#include "db/HomeDatabase.h"
#include "db/Schema.h"
#include "db/SystemParameters.h"

#include <QDate>
#include <QTextStream>

namespace kelvaro
{

namespace
{

int Fail(const QString& message)
{
    QTextStream(stderr) << "kelvaro: history: " << message << "\n";
    return 1;
}

// The days asked for: one, or every day of the chart.
bool DayFilter(const std::map<QString, QString>& values, ChartHistoryFilter& filter, QString& error)
{
    const auto date = values.find(QStringLiteral("--date"));
    if (date == values.end())
        return true;
    if (!QDate::fromString(date->second, QStringLiteral("yyyy-MM-dd")).isValid()) {
        error = QStringLiteral("--date 须为 yyyy-MM-dd 格式的日期，而不是 %1").arg(date->second);
        return false;
    }
    // A single date bounds the range on both ends; without --date the filter's dates stay unset.
    filter.firstDate = filter.lastDate = date->second;
    return true;
}

} // namespace

int RunHistoryCommand(const QStringList& args)
{
    std::map<QString, QString> values;
    QString error;
    ChartHistoryFilter filter;
    if (!ParseOptions(args, {QStringLiteral("--serial")}, values, error,
                      {QStringLiteral("--date"), QStringLiteral("--out")}) ||
        !DayFilter(values, filter, error))
        return Fail(error);
    const QString serial = values[QStringLiteral("--serial")];
    Database db;
    if (!OpenHomeDatabase(db, &error))
        return Fail(QStringLiteral("连接数据库失败：") + error);
    // The tables are ensured before they are queried.
    if (!EnsureFirstUseTables(db, &error) ||
        !FindHistoryPatients(db, serial, filter.patientIds, &error))
        return Fail(error);
    // An empty list means no patient has this serial, which is reported rather than writing an
    // empty CSV.
    if (filter.patientIds.isEmpty())
        return Fail(QStringLiteral("没有住院号为 %1 的病人").arg(serial));
    HistoryLineVec lines;
    if (!ReadHistoryLines(db, filter, ReadSystemParameters(db).StartHour, lines, &error) ||
        !WriteWholeOutput(values[QStringLiteral("--out")], HistoryCsv(lines), &error))
        return Fail(error);
    return 0;
}

} // namespace kelvaro
