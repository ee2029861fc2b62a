/*
 * Builds, for each engine, the triggers that make a table append-only, and checks them against the
 * database's catalog. Each Protection pairs a lower-case name with the signature the catalog shows
 * when it is intact, and with the statements that make it again. AppendOnlyStatements takes the
 * last restore statement of each Protection for init-db, except on SQL Server, whose single
 * trigger is built apart and has no Protection. MissingProtections reads every name and signature
 * in one query and returns each expected Protection that is absent or differs.
 */
#include "db/AppendOnly.h"

#include <map>

namespace kelvaro
{

namespace
{

const QString FunctionName = QStringLiteral("kelvaro_append_only");
// Also the function's signature: pg_proc.prosrc holds the text between the $$ quotes, so this
// string must be exactly what the create statement embeds, spaces included.
const QString FunctionBody =
    QStringLiteral(" begin raise exception "
                   "'% keeps its rows as written: they are never changed or deleted', "
                   "TG_TABLE_NAME; end ");

// pg_trigger.tgtype: a row trigger (1), before (2), on delete (8) and update
// (16); a statement trigger before (2) truncate (32).
constexpr int RowChangeType = 1 + 2 + 8 + 16;
// The signature compares these with cast(tgtype as text), so 27 and 34 must equal what PostgreSQL
// stores for the create statements below.
constexpr int TruncateType = 2 + 32;

// The same text is raised by the SQLite and SQL Server triggers, placed inside a single-quoted SQL
// literal.
QString Refusal(const QString& table)
{
    return table + QStringLiteral(" keeps its rows as written: they are never changed or deleted");
}

Protection SqliteTrigger(const QString& table, const QString& suffix, const QString& statement)
{
    // The name keeps its case in the statements, but the Protection's name is lowered because the
    // catalog query returns lower(name). On SQLite the signature is the create statement itself,
    // and the restore drops any changed trigger of that name before making it again.
    const QString name = QStringLiteral("TR_%1_%2").arg(table, suffix);
    return {name.toLower(),
            statement,
            {QStringLiteral("drop trigger if exists %1").arg(name), statement}};
}

std::vector<Protection> SqliteProtections(const QString& table)
{
    std::vector<Protection> protections;
    // For tblAuditLog, this gives TR_tblAuditLog_Noupdate and TR_tblAuditLog_Nodelete.
    for (const char* change : {"update", "delete"}) {
        const QString suffix = QStringLiteral("No") + QLatin1String(change);
        protections.push_back(
            SqliteTrigger(table, suffix,
                          QStringLiteral("create trigger TR_%1_%2 before %3 on %1 begin "
                                         "select raise(abort, '%4'); end")
                              .arg(table, suffix, QLatin1String(change), Refusal(table))));
    }
    // Relies on the table having a SerialNo column.
    protections.push_back(SqliteTrigger(
        table, QStringLiteral("NoReplace"),
        QStringLiteral("create trigger TR_%1_NoReplace before insert on %1 when exists (select 1 "
                       "from %1 where SerialNo = new.SerialNo) begin "
                       "select raise(abort, '%2'); end")
            .arg(table, Refusal(table))));
    return protections;
}

Protection PostgresTrigger(const QString& table, const QString& suffix, const QString& events,
                           int type)
{
    const QString name = QStringLiteral("TR_%1_%2").arg(table, suffix);
    // This mirrors CatalogStatement: the lowered table, tgenabled 'O', the function and tgtype,
    // e.g. "tblauditlog:O:kelvaro_append_only:27" for the Keep trigger. A disabled trigger shows
    // another tgenabled letter, so it no longer matches.
    return {name.toLower(),
            QStringLiteral("%1:O:%2:%3").arg(table.toLower(), FunctionName).arg(type),
            {QStringLiteral("drop trigger if exists %1 on %2").arg(name, table),
             QStringLiteral("create trigger %1 %2 execute function %3()")
                 .arg(name, events, FunctionName)}};
}

// One function serves every append-only table; it names the table refused.
std::vector<Protection> PostgresProtections(const QString& table)
{
    // The function comes first, so a restore run in this order makes it before the triggers that
    // execute it; "create or replace" changes its body without dropping them.
    return {
        {FunctionName,
         FunctionBody,
         {QStringLiteral("create or replace function %1() returns trigger language plpgsql as "
                         "$$%2$$")
              .arg(FunctionName, FunctionBody)}},
        PostgresTrigger(table, QStringLiteral("Keep"),
                        QStringLiteral("before update or delete on %1 for each row").arg(table),
                        RowChangeType),
        PostgresTrigger(table, QStringLiteral("KeepAll"),
                        QStringLiteral("before truncate on %1 for each statement").arg(table),
                        TruncateType),
    };
}

QStringList SqlServerStatements(const QString& table)
{
    return {QStringLiteral("create trigger TR_%1_Keep on %1 instead of update, delete as begin "
                           "set nocount on; throw 51000, '%2', 1; end")
                .arg(table, Refusal(table))};
}

// Name and signature of every trigger (and on PostgreSQL the function) the
// catalog holds, comparable with Protection's.
QString CatalogStatement(Engine engine)
{
    // Only user triggers of the current schema are listed; the union adds the function's source
    // under its name, so its body is compared like a trigger's signature.
    if (engine == Engine::PostgreSQL)
        return QStringLiteral(
            "select lower(t.tgname) as Name, lower(c.relname) || ':' || cast(t.tgenabled as text) "
            "|| ':' || "
            "p.proname || ':' || cast(t.tgtype as text) as Signature from pg_trigger t join "
            "pg_class c on "
            "c.oid = t.tgrelid join pg_proc p on p.oid = t.tgfoid where not t.tgisinternal and "
            "c.relnamespace = (select oid from pg_namespace where nspname = current_schema()) "
            "union all select proname, prosrc from pg_proc where proname = "
            "'kelvaro_append_only' and pronamespace = (select oid from pg_namespace where "
            "nspname = current_schema())");
    return QStringLiteral(
        "select lower(name) as Name, sql as Signature from sqlite_master where type = 'trigger'");
}

// SQLite keeps the statement's text with its leading keywords in capitals.
bool SameSignature(Engine engine, const QString& found, const QString& expected)
{
    // PostgreSQL signatures are built from lowered names on both sides and are compared exactly.
    return found.compare(expected,
                         engine == Engine::SQLite ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace

std::vector<Protection> AppendOnlyProtections(Engine engine, const QString& table)
{
    switch (engine) {
    case Engine::PostgreSQL:
        return PostgresProtections(table);
    case Engine::SQLServer:
        return {}; // not checked there: its one trigger is made with the table
    case Engine::SQLite:
        break;
    }
    return SqliteProtections(table);
}

QStringList AppendOnlyStatements(Engine engine, const QString& table)
{
    // SQL Server's statement comes from outside the Protection list, since AppendOnlyProtections
    // gives none for it.
    if (engine == Engine::SQLServer)
        return SqlServerStatements(table);
    QStringList statements;
    // restore.last() is the create statement; the drop before it is needed only when restoring.
    for (const Protection& protection : AppendOnlyProtections(engine, table))
        statements << protection.restore.last();
    return statements;
}

bool MissingProtections(Database& db, const std::vector<Protection>& expected,
                        std::vector<Protection>& missing, QString* error)
{
    missing.clear();
    // With nothing expected (SQL Server), this succeeds without reading the catalog.
    if (expected.empty())
        return true;
    Rows rows;
    if (!db.Select(CatalogStatement(db.engine()), rows, error))
        return false;
    std::map<QString, QString> found;
    for (const Row& row : rows)
        found[row.text(QStringLiteral("Name"))] = row.text(QStringLiteral("Signature"));
    for (const Protection& protection : expected) {
        const auto it = found.find(protection.name);
        // An absent, altered or, on PostgreSQL, disabled one lands here whole, so the caller can
        // run its restore statements.
        if (it == found.end() || !SameSignature(db.engine(), it->second, protection.signature))
            missing.push_back(protection);
    }
    return true;
}

} // namespace kelvaro
