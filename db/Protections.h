#pragma once
#include "db/Database.h"

namespace kelvaro
{

// The tables kept append-only and chained: the access audit and the charts'
// history.
QStringList ProtectedTables();

// Puts back every trigger (and on PostgreSQL the trigger function) that keeps
// those tables append-only and that the database lacks, has changed or has
// disabled: under the schema guard, so that of programs starting at once one
// restores and the others find it whole; audited ("审计保护已恢复") in the
// same transaction and written to the error log, never silently. One read
// when all are in place.
bool EnsureProtections(Database& db, QString* error = nullptr);

} // namespace kelvaro
