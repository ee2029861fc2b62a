#pragma once
#include "db/Database.h"

namespace kelvaro
{

// What a login comes to.
struct LoginOutcome {
    enum Result {
        Refused,  // no account with this code, or not its password
        Accepted, // `section` and `serialNo` are the account's
        Locked,   // too many wrong passwords in a row: refused whatever the password
    };
    Result result = Refused;
    QString section;
    int serialNo = 0;
};

// The answer to a login refused while the code is locked (db/LoginLock.h).
QString LockedLoginText();

// Checks a login: `code` (letter case aside) and the password as typed. A
// locked code is refused without a look at the password. A wrong password is
// counted towards the lock of the code (the fifth in a row locks it: the
// outcome is then Locked) and audited; a right one starts the count again. A
// code that names no account costs the same time as one that does, so the
// answer does not tell which codes exist. A password still stored in an
// outdated form (the old scrambled one) is replaced by its hash once it has
// proved right; when that cannot be done the login goes on and the error log
// says why. False when the accounts, the count or the audit cannot be read or
// written.
bool VerifyLogin(Database& db, const QString& code, const QString& password, LoginOutcome& outcome,
                 QString* error = nullptr);

// The stored database version (tblDBVersion); left as it is when there is no row.
bool ReadDatabaseVersion(Database& db, QString& version, QString* error = nullptr);

} // namespace kelvaro
