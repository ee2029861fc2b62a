/*
 * Turns an AuditFilter into a where-clause, reads the matching tblAuditLog rows newest first, and
 * formats them as columns and as CSV. ReadAuditLog collects what ReadAuditLogEach streams through
 * its callback. AuditColumnTitles and AuditColumns give the same six columns to the display and to
 * AuditCsv.
 */
#include "db/AuditQuery.h"

#include "common/CsvText.h"

namespace kelvaro
{

namespace
{

QString Conditions(const Dialect& dialect, const AuditFilter& filter)
{
    QStringList conditions;
    if (filter.from.isValid())
        conditions << "LogTime>=" + DateTimeLiteral(dialect, filter.from.startOfDay());
    if (filter.to.isValid())
        conditions << "LogTime<" + DateTimeLiteral(dialect, filter.to.addDays(1).startOfDay());
    if (!filter.user.isEmpty())
        conditions << "Operator='" + Quoted(filter.user) + u'\'';
    if (!filter.serialNumber.isEmpty())
        conditions << "SerialNumber='" + Quoted(filter.serialNumber) + u'\'';
    return conditions.isEmpty() ? QString() : " where " + conditions.join(QStringLiteral(" and "));
}

AuditRecord RecordOf(const Row& row)
{
    return {row.dateTime(QStringLiteral("LogTime")), row.text(QStringLiteral("Operator")),
            row.text(QStringLiteral("Workstation")), row.text(QStringLiteral("Operation")),
            row.text(QStringLiteral("PatientID")),   row.text(QStringLiteral("SerialNumber")),
            row.text(QStringLiteral("Detail"))};
}

} // namespace

bool ReadAuditLog(Database& db, const AuditFilter& filter, std::vector<AuditRecord>& records,
                  QString* error)
{
    records.clear();
    return ReadAuditLogEach(
        db, filter, [&records](const AuditRecord& record) { records.push_back(record); }, error);
}

bool ReadAuditLogEach(Database& db, const AuditFilter& filter,
                      const std::function<void(const AuditRecord&)>& take, QString* error)
{
    return db.SelectEach(
        QStringLiteral("select LogTime,Operator,Workstation,Operation,PatientID,"
                       "SerialNumber,Detail from tblAuditLog") +
            Conditions(db.dialect(), filter) +
            QStringLiteral(" order by LogTime desc, SerialNo desc"),
        [&take](const Row& row) { take(RecordOf(row)); }, error);
}

QStringList AuditColumnTitles()
{
    return {QStringLiteral("时间"), QStringLiteral("用户"),   QStringLiteral("工作站"),
            QStringLiteral("操作"), QStringLiteral("住院号"), QStringLiteral("详情")};
}

QStringList AuditColumns(const AuditRecord& record)
{
    // PatientId is read but not shown; the admission number is the only patient column. Times are
    // formatted to the second.
    return {record.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            record.user,
            record.workstation,
            record.operation,
            record.serialNumber,
            record.detail};
}

QByteArray AuditCsv(const std::vector<AuditRecord>& records)
{
    std::vector<QStringList> lines{AuditColumnTitles()};
    // One line for each record, plus the titles already in place.
    lines.reserve(records.size() + 1);
    for (const AuditRecord& record : records)
        lines.push_back(AuditColumns(record));
    return CsvDocument(lines);
}

} // namespace kelvaro
