/*
 * Defines tblAuditLog with its indexes and append-only triggers, and writes entries to it.
 * AppendAudit reads the database's clock, then passes that time, the user, the workstation and the
 * entry's fields to AppendChained on AuditChain. AuditedChange runs a change and its entry in one
 * InTransaction; AppendAuditOrLog sends a failure to the error log rather than to the caller.
 */
#include "db/AuditLog.h"

#include "common/ErrorLog.h"
#include "db/AppendOnly.h"
#include "db/ColumnTypes.h"
#include "db/HashChain.h"
#include "db/InTransaction.h"
#include "db/ScopedAuditWorkstation.h"

#include <QSysInfo>

namespace kelvaro
{

namespace
{

// Detail is cut to its first 1000 characters with QString::left.
constexpr qsizetype DetailCharacters = 1000;

// The database's clock, in the time the ward reads: it is the same for every
// workstation, and the workstations cannot set it.
QString NowDefault(Engine engine)
{
    switch (engine) {
    case Engine::PostgreSQL:
        return QStringLiteral("localtimestamp(0)");
    case Engine::SQLServer:
        return QStringLiteral("getdate()");
    case Engine::SQLite:
        break;
    }
    // SQLite takes a function call as a column default only inside parentheses.
    return QStringLiteral("(datetime('now','localtime'))");
}

} // namespace

TableDefinition AuditLogTable(Engine engine)
{
    const ColumnTypes t = ColumnTypesFor(engine);
    const QString table = QStringLiteral("tblAuditLog");
    // %5, the long-text type, holds Operation and Detail; %6 is the hash column that RowHashColumn
    // supplies.
    QStringList statements = {
        QStringLiteral("create table tblAuditLog (SerialNo %1, LogTime %2 not null default %3, "
                       "Operator %4, Workstation %4, Operation %5, PatientID %4, "
                       "SerialNumber %4, Detail %5, %6)")
            .arg(t.key, t.dateTime, NowDefault(engine), t.text, t.longText, RowHashColumn(engine)),
        QStringLiteral("create index IX_AuditLog_LogTime on tblAuditLog (LogTime)"),
        QStringLiteral("create index IX_AuditLog_SerialNumber on tblAuditLog (SerialNumber)"),
    };
    // The triggers follow the table statements because they name the table.
    statements << AppendOnlyStatements(engine, table);
    return {table, statements};
}

// The time is read first so that the row's hash covers it.
bool AppendAudit(Database& db, const AuditEntry& entry, QString* error)
{
    Rows now;
    if (!db.Select(QStringLiteral("select ") + NowDefault(db.engine()) + QStringLiteral(" as Now"),
                   now, error))
        return false;
    return AppendChained(db, AuditChain(),
                         {ChainDateTime(now.front().dateTime(QStringLiteral("Now"))), entry.user,
                          AuditWorkstation(), entry.operation, entry.patientId, entry.serialNumber,
                          entry.detail.left(DetailCharacters)},
                         error);
}

bool AuditedChange(Database& db, const AuditEntry& entry,
                   const std::function<bool(QString* error)>& change, QString* error)
{
    // The change runs first, so an entry is written only for a change that succeeded; a failure of
    // either makes the whole call false.
    return InTransaction(
        db, [&](QString* reason) { return change(reason) && AppendAudit(db, entry, reason); },
        error);
}

void AppendAuditOrLog(Database& db, const AuditEntry& entry)
{
    QString error;
    // The caller gets nothing back; the log line keeps user, operation, admission number, detail
    // and the reason.
    if (!AppendAudit(db, entry, &error))
        LogError(QStringLiteral("not in the audit: %1 %2 %3 (%4): %5")
                     .arg(entry.user, entry.operation, entry.serialNumber, entry.detail, error));
}

// A request of the bedside server names the device that sent it.
QString AuditWorkstation()
{
    // The host name is read once, on the first call; a scoped name replaces it while one is set.
    static const QString name = QSysInfo::machineHostName();
    const QString scoped = ScopedAuditWorkstation::Current();
    return scoped.isEmpty() ? name : scoped;
}

} // namespace kelvaro
