#include "db/LoginLock.h"

#include "db/AuditLog.h"
#include "db/InTransaction.h"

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

// One more attempt at `key`, counted before its password is looked at: a lock
// that has ended starts the count again, and the attempt that reaches the
// limit sets the lock at once, so that attempts made at the same moment on
// other workstations find it. The count goes on under a running lock; it
// tells the attempts after the limit from the last one allowed.
QString ClaimStatement(Engine engine, const QString& key)
{
    const QString now = Now(engine), end = LockEnd(engine);
    const QString ended = QStringLiteral("t.LockedUntil is not null and t.LockedUntil<=") + now;
    const QString failures =
        QStringLiteral("case when %1 then 1 else t.Failures + 1 end").arg(ended);
    const QString lockedUntil =
        QStringLiteral("case when %1 then null when t.LockedUntil is null and t.Failures + 1>=%2 "
                       "then %3 else t.LockedUntil end")
            .arg(ended)
            .arg(LockoutFailures)
            .arg(end);
    if (engine == Engine::SQLServer)
        return QStringLiteral("merge tblLoginLock with (holdlock) as t using (select %1 as Number) "
                              "as s on t.Number = s.Number when matched then update set "
                              "Failures = %2, LockedUntil = %3 when not matched then insert "
                              "(Number, Failures) values (s.Number, 1);")
            .arg(key, failures, lockedUntil);
    return QStringLiteral("insert into tblLoginLock as t (Number, Failures) values (%1, 1) on "
                          "conflict (Number) do update set Failures = %2, LockedUntil = %3")
        .arg(key, failures, lockedUntil);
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

bool ClaimLoginAttempt(Database& db, const QString& code, int& attempt, QString* error)
{
    const QString key = KeyLiteral(code);
    Rows rows;
    const auto claim = [&](QString* reason) {
        return db.Exec(ClaimStatement(db.engine(), key), reason) &&
               db.Select("select Failures from tblLoginLock where Number=" + key, rows, reason);
    };
    if (!InTransaction(db, claim, error))
        return false;
    attempt = rows.empty() ? 1 : rows.front().value(QStringLiteral("Failures")).toInt();
    return true;
}

bool ForgetLoginFailures(Database& db, const QString& code, int attempt, QString* error)
{
    // The attempt that set the lock ends it when its password was right.
    const QString running = attempt == LockoutFailures
                                ? QString()
                                : QStringLiteral(" and (LockedUntil is null or LockedUntil<=") +
                                      Now(db.engine()) + u')';
    return db.Exec("delete from tblLoginLock where Number=" + KeyLiteral(code) + running, error);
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
