#include "db/LoginLock.h"

#include "db/AuditLog.h"

namespace kelvaro
{

namespace
{

// The clock is the database's: workstations whose clocks differ still agree
// on when a lock ends. The time is kept in UTC and only compared in SQL.
QString Now(Engine engine)
{
    switch (engine) {
    case Engine::PostgreSQL:
        return QStringLiteral("now()");
    case Engine::SQLServer:
        return QStringLiteral("sysutcdatetime()");
    case Engine::SQLite:
        break;
    }
    return QStringLiteral("datetime('now')");
}

QString LockEnd(Engine engine)
{
    switch (engine) {
    case Engine::PostgreSQL:
        return QStringLiteral("now() + interval '%1 minutes'").arg(LockoutMinutes);
    case Engine::SQLServer:
        return QStringLiteral("dateadd(minute, %1, sysutcdatetime())").arg(LockoutMinutes);
    case Engine::SQLite:
        break;
    }
    return QStringLiteral("datetime('now', '+%1 minutes')").arg(LockoutMinutes);
}

QString KeyLiteral(const QString& code)
{
    return u'\'' + Quoted(code.toLower()) + u'\'';
}

QString CountStatement(Engine engine, const QString& key)
{
    if (engine == Engine::SQLServer)
        return QStringLiteral("merge tblLoginLock with (holdlock) as t using (select %1 as Number) "
                              "as s on t.Number = s.Number when matched then update set "
                              "Failures = t.Failures + 1 when not matched then insert "
                              "(Number, Failures) values (s.Number, 1);")
            .arg(key);
    return QStringLiteral("insert into tblLoginLock (Number, Failures) values (%1, 1) on conflict "
                          "(Number) do update set Failures = tblLoginLock.Failures + 1")
        .arg(key);
}

bool LockIfDue(Database& db, const QString& key, int& failures, bool& locked, QString* error)
{
    Rows rows;
    if (!db.Select("select Failures from tblLoginLock where Number=" + key, rows, error))
        return false;
    failures = rows.empty() ? 0 : rows.front().value(QStringLiteral("Failures")).toInt();
    locked = failures >= LockoutFailures;
    return !locked || db.Exec("update tblLoginLock set Failures=0, LockedUntil=" +
                                  LockEnd(db.engine()) + " where Number=" + key,
                              error);
}

} // namespace

TableDefinition LoginLockTable(Engine engine)
{
    QString text = QStringLiteral("text"), integer = QStringLiteral("integer"),
            time = QStringLiteral("text");
    if (engine == Engine::PostgreSQL) {
        time = QStringLiteral("timestamp with time zone");
    } else if (engine == Engine::SQLServer) {
        text = QStringLiteral("nvarchar(255)");
        integer = QStringLiteral("int");
        time = QStringLiteral("datetime2");
    }
    return {QStringLiteral("tblLoginLock"),
            {QStringLiteral("create table tblLoginLock (Number %1 not null primary key, "
                            "Failures %2 not null default 0, LockedUntil %3)")
                 .arg(text, integer, time)}};
}

bool IsLoginLocked(Database& db, const QString& code, bool& locked, QString* error)
{
    Rows rows;
    if (!db.Select("select Number from tblLoginLock where Number=" + KeyLiteral(code) +
                       " and LockedUntil>" + Now(db.engine()),
                   rows, error))
        return false;
    locked = !rows.empty();
    return true;
}

bool CountLoginFailure(Database& db, const QString& code, int& failures, bool& locked,
                       QString* error)
{
    const QString key = KeyLiteral(code);
    return db.Exec(CountStatement(db.engine(), key), error) &&
           LockIfDue(db, key, failures, locked, error);
}

bool ForgetLoginFailures(Database& db, const QString& code, QString* error)
{
    return db.Exec("delete from tblLoginLock where Number=" + KeyLiteral(code) +
                       " and (LockedUntil is null or LockedUntil<=" + Now(db.engine()) + u')',
                   error);
}

bool UnlockLogin(Database& db, const QString& code, const QString& administrator, QString* error)
{
    return AuditedChange(
        db, {administrator, audit::AccountUnlocked, QStringLiteral("账号 ") + code},
        [&](QString* reason) {
            return db.Exec("delete from tblLoginLock where Number=" + KeyLiteral(code), reason);
        },
        error);
}

} // namespace kelvaro
