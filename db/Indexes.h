#pragma once
#include "db/Database.h"

#include <QStringList>

namespace kelvaro
{

// The indexes on what the program's statements search by. init-db makes them
// with the tables; a database made before one of them existed gets it at
// start-up (AddMissingIndexes).

// "create index NAME on TABLE (COLUMNS)" for each, in the order they are made.
QStringList IndexStatements();

// Makes the indexes `db` lacks, under the guard of the schema's changes on
// first use (db/TableOnFirstUse), so that programs starting together on one
// database make each index once. A database that has them all pays one read.
// Not inside a transaction: it makes its own.
bool AddMissingIndexes(Database& db, QString* error = nullptr);

} // namespace kelvaro
