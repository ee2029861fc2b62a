/*
 * Applies schema changes that databases made before them lack. Tables and indexes are looked up in
 * each engine's catalog. ChangeSchemaOnce first checks outside any transaction; only when the
 * change is missing does it open a transaction, take an engine-specific lock, check again and
 * change. The lock ends with the transaction, so of several programs starting together one makes
 * the change and the rest find it done. SQLite gets no lock statement and relies on the
 * transaction alone.
 */
#include "db/TableOnFirstUse.h"

#include "common/ReportError.h"

namespace kelvaro
{

namespace
{

// One lock for every change made on first use: they are rare and quick.
constexpr qint64 SchemaLockKey = 0x4B454C5641524F; // "KELVARO"

// On PostgreSQL the whole list is lower-cased and compared with lower(table_name) in the current
// schema, so "tblFebriloInfo" is looked up as 'tblfebriloinfo'. SQL Server compares with its
// catalog's collation, and SQLite uses collate nocase.
QString TableCountStatement(Engine engine, const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << u'\'' + Quoted(name) + u'\'';
    const QString list = quoted.join(u',');
    switch (engine) {
    case Engine::PostgreSQL:
        return QStringLiteral("select count(*) as N from information_schema.tables where "
                              "table_schema = current_schema() and lower(table_name) in (%1)")
            .arg(list.toLower());
    case Engine::SQLServer:
        return QStringLiteral(
                   "select count(*) as N from INFORMATION_SCHEMA.TABLES where TABLE_NAME in (%1)")
            .arg(list);
    case Engine::SQLite:
        break;
    }
    return QStringLiteral("select count(*) as N from sqlite_master where type = 'table' and "
                          "name collate nocase in (%1)")
        .arg(list);
}

// Matches a single index name with the same per-engine case handling as the table count.
QString IndexCountStatement(Engine engine, const QString& name)
{
    switch (engine) {
    case Engine::PostgreSQL:
        return QStringLiteral("select count(*) as N from pg_indexes where schemaname = "
                              "current_schema() and indexname = '%1'")
            .arg(Quoted(name).toLower());
    case Engine::SQLServer:
        return QStringLiteral("select count(*) as N from sys.indexes where name = '%1'")
            .arg(Quoted(name));
    case Engine::SQLite:
        break;
    }
    return QStringLiteral("select count(*) as N from sqlite_master where type = 'index' and "
                          "name collate nocase = '%1'")
        .arg(Quoted(name));
}

// Checks again after the lock because another program may have made the change between the first
// check and the lock. When `done`, the change is skipped.
bool CheckAndChange(Database& db, const SchemaCheck& check, const SchemaChange& change,
                    QString* error)
{
    const QString lock =
        TransactionLockStatement(db.engine(), SchemaLockKey, QStringLiteral("kelvaro schema"));
    if (!lock.isEmpty() && !db.Exec(lock, error))
        return false;
    bool done = false;
    return check(db, done, error) && (done || change(db, error));
}

} // namespace

// On PostgreSQL the numeric key locks until the transaction ends. On SQL Server an application
// lock owned by the transaction waits up to 60000 ms; a negative status is raised as a severity-16
// error so that Exec fails. SQLite gets an empty statement.
QString TransactionLockStatement(Engine engine, qint64 key, const QString& resource)
{
    switch (engine) {
    case Engine::PostgreSQL:
        return QStringLiteral("select pg_advisory_xact_lock(%1)").arg(key);
    case Engine::SQLServer:
        // sp_getapplock answers a timeout with a status, not an error.
        return QStringLiteral(
                   "declare @granted int; exec @granted = sp_getapplock @Resource = '%1', "
                   "@LockMode = 'Exclusive', @LockOwner = 'Transaction', @LockTimeout = 60000; "
                   "if @granted < 0 raiserror('the lock %1 was not granted', 16, 1)")
            .arg(resource);
    case Engine::SQLite:
        break;
    }
    return {};
}

bool CountTables(Database& db, const QStringList& names, int& count, QString* error)
{
    Rows rows;
    if (!db.Select(TableCountStatement(db.engine(), names), rows, error))
        return false;
    // With no row the count is 0.
    count = rows.empty() ? 0 : rows.front().value(QStringLiteral("N")).toInt();
    return true;
}

bool HasIndex(Database& db, const QString& name, bool& found, QString* error)
{
    Rows rows;
    if (!db.Select(IndexCountStatement(db.engine(), name), rows, error))
        return false;
    found = !rows.empty() && rows.front().value(QStringLiteral("N")).toInt() > 0;
    return true;
}

bool ChangeSchemaOnce(Database& db, const SchemaCheck& check, const SchemaChange& change,
                      QString* error)
{
    // Refused because this function commits or rolls back itself, which would end the caller's
    // transaction.
    if (db.InTransaction())
        return ReportError(QStringLiteral("a schema change on first use needs a transaction of "
                                          "its own"),
                           error);
    // In the common case the change is already there, so this one read ends the call without any
    // transaction or lock.
    bool done = false;
    if (!check(db, done, error))
        return false;
    if (done)
        return true;
    if (!db.Transaction(error))
        return false;
    if (!CheckAndChange(db, check, change, error)) {
        db.Rollback();
        return false;
    }
    return db.Commit(error);
}

bool EnsureTable(Database& db, const TableDefinition& table, QString* error)
{
    // Done when a table of that name exists; its columns are not compared.
    const auto check = [&table](Database& on, bool& done, QString* reason) {
        int count = 0;
        if (!CountTables(on, {table.name}, count, reason))
            return false;
        done = count > 0;
        return true;
    };
    // Runs the statements in order inside the locked transaction and stops at the first failure,
    // after which ChangeSchemaOnce rolls back.
    const auto change = [&table](Database& on, QString* reason) {
        for (const QString& statement : table.statements) {
            if (!on.Exec(statement, reason))
                return false;
        }
        return true;
    };
    return ChangeSchemaOnce(db, check, change, error);
}

} // namespace kelvaro
