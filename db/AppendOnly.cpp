#include "db/AppendOnly.h"

namespace kelvaro
{

namespace
{

QString Refusal(const QString& table)
{
    return table + QStringLiteral(" keeps its rows as written: they are never changed or deleted");
}

QStringList SqliteStatements(const QString& table)
{
    QStringList statements;
    for (const char* change : {"update", "delete"})
        statements << QStringLiteral("create trigger TR_%1_No%2 before %2 on %1 begin "
                                     "select raise(abort, '%3'); end")
                          .arg(table, QLatin1String(change), Refusal(table));
    return statements;
}

// One function serves every append-only table; it names the table refused.
QStringList PostgresStatements(const QString& table)
{
    return {
        QStringLiteral("create or replace function kelvaro_append_only() returns trigger "
                       "language plpgsql as $$ begin raise exception "
                       "'% keeps its rows as written: they are never changed or deleted', "
                       "TG_TABLE_NAME; end $$"),
        QStringLiteral("create trigger TR_%1_Keep before update or delete on %1 for each row "
                       "execute function kelvaro_append_only()")
            .arg(table),
        QStringLiteral("create trigger TR_%1_KeepAll before truncate on %1 for each statement "
                       "execute function kelvaro_append_only()")
            .arg(table),
    };
}

QStringList SqlServerStatements(const QString& table)
{
    return {QStringLiteral("create trigger TR_%1_Keep on %1 instead of update, delete as begin "
                           "set nocount on; throw 51000, '%2', 1; end")
                .arg(table, Refusal(table))};
}

} // namespace

QStringList AppendOnlyStatements(Engine engine, const QString& table)
{
    switch (engine) {
    case Engine::PostgreSQL:
        return PostgresStatements(table);
    case Engine::SQLServer:
        return SqlServerStatements(table);
    case Engine::SQLite:
        break;
    }
    return SqliteStatements(table);
}

} // namespace kelvaro
