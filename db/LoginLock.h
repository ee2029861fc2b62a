#pragma once
#include "db/Database.h"
#include "db/TableOnFirstUse.h"

namespace kelvaro
{

// Attempts in a row, per user code, kept in the database (tblLoginLock) so
// that every workstation counts them together. An attempt is counted before
// its password is looked at, so that no more than five passwords are ever
// checked per lock, however many workstations try at once: the fifth locks
// the code for five minutes unless its password proves right. Codes are kept in lower case; a code
// that names no account is counted and locked like any other, so that the lock does not tell which
// codes exist. Times are the database's clock.

inline constexpr int LockoutFailures = 5;
inline constexpr int LockoutMinutes = 5;

// The table as init-db makes it.
TableDefinition LoginLockTable(Engine engine);

bool IsLoginLocked(Database& db, const QString& code, bool& locked, QString* error = nullptr);

// Counts one more attempt at `code` in a transaction of its own, so that
// workstations trying at once are counted one after the other: `attempt` is
// its place in the row. Up to LockoutFailures its password may be checked
// (the last one has locked the code already); beyond, the code is locked.
bool ClaimLoginAttempt(Database& db, const QString& code, int& attempt, QString* error = nullptr);

// A right password at `attempt`: the count starts again, and the lock set by
// this attempt ends (one set by another stays).
bool ForgetLoginFailures(Database& db, const QString& code, int attempt, QString* error = nullptr);

// The administrator ends the lock of `code` before its time; the audit says
// who did.
bool UnlockLogin(Database& db, const QString& code, const QString& administrator,
                 QString* error = nullptr);

} // namespace kelvaro
