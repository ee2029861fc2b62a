/*
 * Exports the audit log as CSV. The options give an optional day range, a user, an admission
 * number and an output file, and the range is checked. Then the records are read from the home
 * database and written one at a time below a title line.
 */
#include "cli/Commands.h"

#include "cli/CommandOptions.h"
#include "common/CsvText.h"
#include "common/WholeOutput.h"
#include "db/AuditQuery.h"
#include "db/HomeDatabase.h"

#include <QTextStream>

namespace kelvaro
{

namespace
{

bool ReadDay(const std::map<QString, QString>& values, const QString& option, QDate& day,
             QString& error)
{
    const auto given = values.find(option);
    // An absent option leaves `day` untouched and passes; a given option that does not parse
    // fails.
    if (given == values.end())
        return true;
    day = QDate::fromString(given->second, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        error = QStringLiteral("%1 %2 不是 yyyy-MM-dd 格式的日期").arg(option, given->second);
    return day.isValid();
}

bool ReadFilter(const QStringList& args, AuditFilter& filter, QString& out, QString& error)
{
    std::map<QString, QString> values;
    if (!ParseOptions(args, {}, values, error,
                      {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--user"),
                       QStringLiteral("--serial"), QStringLiteral("--out")}) ||
        !ReadDay(values, QStringLiteral("--from"), filter.from, error) ||
        !ReadDay(values, QStringLiteral("--to"), filter.to, error))
        return false;
    // The order is checked only when both ends are given, and equal dates pass, so a single day
    // can be asked for.
    if (filter.from.isValid() && filter.to.isValid() && filter.from > filter.to) {
        error = QStringLiteral("--from %1 晚于 --to %2")
                    .arg(values[QStringLiteral("--from")], values[QStringLiteral("--to")]);
        return false;
    }
    filter.user = values[QStringLiteral("--user")];
    filter.serialNumber = values[QStringLiteral("--serial")];
    // A missing --out gives an empty path, which is handed to WholeOutput as it is.
    out = values[QStringLiteral("--out")];
    return true;
}

// Each entry is written as it is read: a log of any length in constant memory.
bool WriteAudit(const AuditFilter& filter, const QString& out, QString& error)
{
    Database db;
    if (!OpenHomeDatabase(db, &error)) {
        error = QStringLiteral("连接数据库失败：") + error;
        return false;
    }
    WholeOutput csv(out);
    if (!csv.Open(&error))
        return false;
    // The mark and the title line are written before any record, so a filter that matches nothing
    // still yields the titles.
    csv.Write(CsvMark() + CsvLine(AuditColumnTitles()));
    // Finish runs only after every record was read, and a failed read skips it.
    return ReadAuditLogEach(
               db, filter,
               [&csv](const AuditRecord& record) { csv.Write(CsvLine(AuditColumns(record))); },
               &error) &&
           csv.Finish(&error);
}

} // namespace

int RunAuditCommand(const QStringList& args)
{
    AuditFilter filter;
    QString out, error;
    if (!ReadFilter(args, filter, out, error) || !WriteAudit(filter, out, error)) {
        QTextStream(stderr) << "kelvaro: audit: " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace kelvaro
