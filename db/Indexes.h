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

// Makes the indexes `db` lacks, each in a statement of its own. Another
// program making the same index at the same moment is no failure: an index
// whose creation failed but that exists afterwards counts as made.
bool AddMissingIndexes(Database& db, QString* error = nullptr);

} // namespace kelvaro
