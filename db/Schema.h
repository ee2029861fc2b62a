#pragma once
#include "db/Database.h"
#include "db/TableOnFirstUse.h"

#include <QStringList>
#include <vector>

namespace kelvaro
{

// The program's tables, in the order they are made.
QStringList SchemaTableNames();

// The tables added after the first schema, which a database made before them
// gets on first use (EnsureTable). Another such table goes here.
std::vector<TableDefinition> FirstUseTables(Engine engine);
// Makes those the database lacks (EnsureTable), adds the hash chains'
// column to tables made before them and puts back the append-only
// protections found missing (EnsureProtections); a few reads when all is in
// place, and nothing more on the same connection. Run on every connection to
// the program's database before anything else, so that no later statement,
// inside a transaction or not, misses one.
bool EnsureFirstUseTables(Database& db, QString* error = nullptr);

// The statements that make the tables (those of FirstUseTables too), the
// indexes on the searched keys (the admission number's unique, see
// AdmissionNumbers) and, on the server engines, the view
// ViewInPatientInfo. Text compares without regard to letter case on every
// engine.
QStringList SchemaStatements(Engine engine);

// Runs SchemaStatements on `db`; stops at the first failure.
bool CreateSchema(Database& db, QString* error = nullptr);

// Whether any of the program's tables is already in the database.
bool HasProgramTables(Database& db, bool& found, QString* error = nullptr);

} // namespace kelvaro
