#pragma once
#include "db/Database.h"
#include "db/TableOnFirstUse.h"

namespace kelvaro
{

// Wrong passwords in a row, per user code, kept in the database
// (tblLoginLock) so that every workstation counts them together: the fifth
// locks the code for five minutes. Codes are kept in lower case; a code that
// names no account is counted and locked like any other, so that the lock
// does not tell which codes exist. Times are the database's clock.

inline constexpr int LockoutFailures = 5;
inline constexpr int LockoutMinutes = 5;

// The table as init-db makes it.
TableDefinition LoginLockTable(Engine engine);

bool IsLoginLocked(Database& db, const QString& code, bool& locked, QString* error = nullptr);

// Counts one more wrong password: `failures` is the count now, and `locked`
// true when this one locked the code (the count then starts again). Inside a
// transaction, so that workstations failing at once are counted one after
// the other.
bool CountLoginFailure(Database& db, const QString& code, int& failures, bool& locked,
                       QString* error = nullptr);

// A right password: the count starts again (a lock still running stays).
bool ForgetLoginFailures(Database& db, const QString& code, QString* error = nullptr);

// The administrator ends the lock of `code` before its time; the audit says
// who did.
bool UnlockLogin(Database& db, const QString& code, const QString& administrator,
                 QString* error = nullptr);

} // namespace kelvaro
