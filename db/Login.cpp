/*
 * Drives a login. An attempt is claimed in the shared lock table first, and the account is looked
 * up only while the attempt is within the limit. The result is either a refusal, audited in one
 * transaction, or an acceptance that clears the failure count and replaces an outdated password.
 */
#include "db/Login.h"

#include "common/ErrorLog.h"
#include "db/AuditLog.h"
#include "db/InTransaction.h"
#include "db/LoginLock.h"
#include "db/Users.h"

namespace kelvaro
{

namespace
{

AuditEntry FailureEntry(const QString& code, bool known, int failures, bool locked)
{
    const QString why = known ? QStringLiteral("密码错误") : QStringLiteral("没有此账号");
    // Below the lock the count is shown, e.g. the third wrong password gives 密码错误（连续第3次）; the
    // locking attempt carries no count.
    return {code, audit::LoginFailed,
            locked ? why : why + QStringLiteral("（连续第%1次）").arg(failures)};
}

// The wrong password audited; the last one allowed in a row keeps the lock
// its attempt set.
bool Refuse(Database& db, const QString& code, bool known, int attempt, LoginOutcome& outcome,
            QString* error)
{
    // The attempt equal to LockoutFailures has already set the lock, so its refusal also records
    // AccountLocked in the same transaction.
    const bool locked = attempt >= LockoutFailures;
    const AuditEntry lock{
        code, audit::AccountLocked,
        QStringLiteral("连续%1次密码错误，锁定%2分钟").arg(LockoutFailures).arg(LockoutMinutes)};
    const auto record = [&](QString* reason) {
        return AppendAudit(db, FailureEntry(code, known, attempt, locked), reason) &&
               (!locked || AppendAudit(db, lock, reason));
    };
    if (!InTransaction(db, record, error))
        return false;
    outcome.result = locked ? LoginOutcome::Locked : LoginOutcome::Refused;
    return true;
}

bool Accept(Database& db, const QString& code, const QString& password, const AccountMatch& account,
            int attempt, LoginOutcome& outcome, QString* error)
{
    if (!ForgetLoginFailures(db, code, attempt, error))
        return false;
    outcome = {LoginOutcome::Accepted, account.section, account.serialNo};
    QString reason;
    // A failed replacement is only logged, not returned: the password proved right, so the login
    // stands.
    if (account.outdated && !ReplaceOutdatedPassword(db, account, password, &reason))
        LogError(QStringLiteral("the password of %1 is still stored in its old form: %2")
                     .arg(code, reason));
    return true;
}

} // namespace

QString LockedLoginText()
{
    return QStringLiteral("连续%1次密码错误，账户已锁定，请%2分钟后再试!")
        .arg(LockoutFailures)
        .arg(LockoutMinutes);
}

bool VerifyLogin(Database& db, const QString& code, const QString& password, LoginOutcome& outcome,
                 QString* error)
{
    outcome = {};
    // The lock and the audit key by the lower-case code, while FindAccount gets the code as typed.
    const QString user = code.toLower();
    int attempt = 0;
    if (!ClaimLoginAttempt(db, user, attempt, error))
        return false;
    // Attempts past the limit, e.g. the sixth, are refused without reading the account; only the
    // audit row is written.
    if (attempt > LockoutFailures) {
        outcome.result = LoginOutcome::Locked;
        return AppendAudit(db, {user, audit::LoginFailed, QStringLiteral("账户锁定中，未检查密码")},
                           error);
    }
    AccountSearch found;
    if (!FindAccount(db, code, password, found, error))
        return false;
    if (!found.match)
        return Refuse(db, user, found.numberKnown, attempt, outcome, error);
    return Accept(db, user, password, *found.match, attempt, outcome, error);
}

bool ReadDatabaseVersion(Database& db, QString& version, QString* error)
{
    Rows rows;
    if (!db.Select(QStringLiteral("select CurVer from tblDBVersion"), rows, error))
        return false;
    // Only the first row's version is taken.
    if (!rows.empty())
        version = rows.front().text(QStringLiteral("CurVer"));
    return true;
}

} // namespace kelvaro
