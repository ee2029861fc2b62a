#pragma once
#include "db/Database.h"

#include <QString>

namespace kelvaro
{

// Where the program home's database is: for the local kind its "QMDB.mdb",
// for a server kind the stored connection text (unscrambled; one that cannot
// be unscrambled counts as empty, so the connection fails).
ConnectionSettings HomeConnectionSettings();
// Opens it, and makes the tables an older database lacks (Schema's
// EnsureFirstUseTables).
bool OpenHomeDatabase(Database& db, QString* error = nullptr);

} // namespace kelvaro
