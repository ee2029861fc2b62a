/*
 * Keeps the bedside page sessions in tblBedsideSession, one row per token hash, with LastSeen as a
 * number of seconds. A session is added once, found by its hash, touched to move LastSeen forward,
 * and ended either on its own or in a sweep of every session idle since before a cutoff. Each
 * function passes the database's result through, so false means the statement failed and `error`
 * holds why.
 */
#include "db/BedsideSessions.h"

#include "db/ColumnTypes.h"

namespace kelvaro
{

TableDefinition BedsideSessionTable(Engine engine)
{
    const ColumnTypes t = ColumnTypesFor(engine);
    // LastSeen is the engine's integer type on SQLite and bigint on the other engines, so epoch
    // seconds are held in 64 bits there.
    return {QStringLiteral("tblBedsideSession"),
            {QStringLiteral("create table tblBedsideSession (TokenHash %1 not null primary key, "
                            "Operator %1, Section %1, LastSeen %2 not null)")
                 .arg(t.text, engine == Engine::SQLite ? t.integer : QStringLiteral("bigint"))}};
}

bool AddBedsideSession(Database& db, const QString& tokenHash, const BedsideSession& session,
                       QString* error)
{
    // The time goes into the text as a number; the hash and the names are bound, and the session's
    // `user` fills the Operator column.
    return db.Exec(QStringLiteral("insert into tblBedsideSession (TokenHash,Operator,Section,"
                                  "LastSeen) values (?,?,?,%1)")
                       .arg(session.lastSeen),
                   {tokenHash, session.user, session.section}, error);
}

bool FindBedsideSession(Database& db, const QString& tokenHash,
                        std::optional<BedsideSession>& session, QString* error)
{
    // Cleared first, so a failed select or a missing row both leave no session.
    session.reset();
    Rows rows;
    if (!db.Select(QStringLiteral("select Operator,Section,LastSeen from tblBedsideSession "
                                  "where TokenHash='%1'")
                       .arg(Quoted(tokenHash)),
                   rows, error))
        return false;
    // TokenHash is the primary key, so there is at most one row; no row still returns true, with
    // `session` left empty.
    if (!rows.empty())
        session = BedsideSession{rows.front().text(QStringLiteral("Operator")),
                                 rows.front().text(QStringLiteral("Section")),
                                 rows.front().value(QStringLiteral("LastSeen")).toLongLong()};
    return true;
}

bool TouchBedsideSession(Database& db, const QString& tokenHash, qint64 now, QString* error)
{
    return db.Exec(
        QStringLiteral("update tblBedsideSession set LastSeen=%1 where TokenHash=?").arg(now),
        {tokenHash}, error);
}

bool EndBedsideSession(Database& db, const QString& tokenHash, QString* error)
{
    return db.Exec(QStringLiteral("delete from tblBedsideSession where TokenHash=?"), {tokenHash},
                   error);
}

bool EndIdleBedsideSessions(Database& db, qint64 before, QString* error)
{
    // Strictly before: with before=1000 a session last seen at 999 ends, one seen at 1000 stays.
    return db.Exec(QStringLiteral("delete from tblBedsideSession where LastSeen<%1").arg(before),
                   error);
}

} // namespace kelvaro
