#include "db/Login.h"

#include "common/ErrorLog.h"
#include "db/Users.h"

namespace kelvaro
{

bool VerifyLogin(Database& db, const QString& code, const QString& password, LoginOutcome& outcome,
                 QString* error)
{
    std::optional<AccountMatch> account;
    if (!FindAccount(db, code, password, account, error))
        return false;
    outcome = {};
    if (!account)
        return true;
    outcome = {LoginOutcome::Accepted, account->section};
    QString reason;
    if (account->outdated && !ReplaceOutdatedPassword(db, *account, password, &reason))
        LogError(QStringLiteral("the password of %1 is still stored in its old form: %2")
                     .arg(code, reason));
    return true;
}

bool ReadDatabaseVersion(Database& db, QString& version, QString* error)
{
    Rows rows;
    if (!db.Select(QStringLiteral("select CurVer from tblDBVersion"), rows, error))
        return false;
    if (!rows.empty())
        version = rows.front().text(QStringLiteral("CurVer"));
    return true;
}

} // namespace kelvaro
