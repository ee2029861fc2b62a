#pragma once
#include "db/Database.h"

namespace kelvaro
{

// What a login comes to.
struct LoginOutcome {
    enum Result {
        Refused,  // no account with this code, or not its password
        Accepted, // `section` holds the account's section
    };
    Result result = Refused;
    QString section;
};

// Checks a login: `code` (letter case aside) and the password as typed. A
// password still stored in an outdated form (the old scrambled one) is
// replaced by its hash once it has proved right; when that cannot be done the
// login goes on and the error log says why. False only when the accounts
// cannot be read.
bool VerifyLogin(Database& db, const QString& code, const QString& password, LoginOutcome& outcome,
                 QString* error = nullptr);

// The stored database version (tblDBVersion); left as it is when there is no row.
bool ReadDatabaseVersion(Database& db, QString& version, QString* error = nullptr);

} // namespace kelvaro
