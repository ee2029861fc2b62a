#include "db/AppendOnly.h"

namespace kelvaro
{

namespace
{

QStringList SQLiteTriggers(const QString& table, const QString& name)
{
    const QString trigger = QStringLiteral("create trigger TR_%1_No%2 before %3 on %4 begin select "
                                           "raise(abort, '%4 keeps its rows: no %3'); end");
    return {trigger.arg(name, QStringLiteral("Update"), QStringLiteral("update"), table),
            trigger.arg(name, QStringLiteral("Delete"), QStringLiteral("delete"), table)};
}

// One function serves every append-only table; it names the table refused.
QStringList PostgreSQLTriggers(const QString& table, const QString& name)
{
    return {QStringLiteral("create or replace function kelvaro_refuse_change() returns trigger "
                           "language plpgsql as $$ begin raise exception '% keeps its rows: no %', "
                           "TG_TABLE_NAME, lower(TG_OP); end $$"),
            QStringLiteral("create trigger TR_%1_NoChange before update or delete on %2 for each "
                           "row execute function kelvaro_refuse_change()")
                .arg(name, table),
            QStringLiteral("create trigger TR_%1_NoTruncate before truncate on %2 for each "
                           "statement execute function kelvaro_refuse_change()")
                .arg(name, table)};
}

} // namespace

QStringList AppendOnlyStatements(Engine engine, const QString& table, const QString& name)
{
    switch (engine) {
    case Engine::SQLite:
        return SQLiteTriggers(table, name);
    case Engine::PostgreSQL:
        return PostgreSQLTriggers(table, name);
    case Engine::SQLServer:
        break;
    }
    return {};
}

} // namespace kelvaro
