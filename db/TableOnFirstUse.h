#pragma once
#include "db/Database.h"

#include <QStringList>

#include <functional>

namespace kelvaro
{

// Tables the program added after its first schema. `init-db` makes them with
// the others (Schema's FirstUseTables); a database made before one existed
// gets it from EnsureTable the first time a program needs it.
//
//   const TableDefinition log{QStringLiteral("tblSomething"),
//                             {QStringLiteral("create table tblSomething (…)"),
//                              QStringLiteral("create index IX_Something_Key on …")}};
//   if (!EnsureTable(db, log, &error)) …

// A table by name and the statements that make it and what belongs to it
// (indexes, triggers), in order, for the engine at hand.
struct TableDefinition {
    QString name;
    QStringList statements;
};

// Makes `table` unless the database has it. Safe when several programs start
// on one database at once: the check and the statements run in one
// transaction under a lock that one program holds at a time (SQLite: the
// write lock of BEGIN IMMEDIATE; PostgreSQL: a transaction-scoped advisory
// lock; SQL Server: an application lock owned by the transaction), so one of
// them makes the table whole and the others find it made. A database that
// has the table pays one read and no lock. Not inside a transaction: it
// makes its own.
bool EnsureTable(Database& db, const TableDefinition& table, QString* error = nullptr);

// The same guard for any change of the schema made on first use (an index
// added to an existing table, say): `check` says whether the change is there;
// `change` makes it. `check` runs once without the lock, and again under it
// before `change`; both run in the guarding transaction, so a `change` that
// fails leaves nothing behind.
using SchemaCheck = std::function<bool(Database& db, bool& done, QString* error)>;
using SchemaChange = std::function<bool(Database& db, QString* error)>;
bool ChangeSchemaOnce(Database& db, const SchemaCheck& check, const SchemaChange& change,
                      QString* error = nullptr);

// The statement that takes, inside a transaction and until its end, the
// lock `key` (PostgreSQL, an advisory lock) or `resource` (SQL Server, an
// application lock) that one connection holds at a time; empty for SQLite,
// whose BEGIN IMMEDIATE holds the database's write lock already.
QString TransactionLockStatement(Engine engine, qint64 key, const QString& resource);

// How many of the tables `names` the database has (letter case aside).
bool CountTables(Database& db, const QStringList& names, int& count, QString* error = nullptr);
// Whether the database has the index `name` (letter case aside).
bool HasIndex(Database& db, const QString& name, bool& found, QString* error = nullptr);

} // namespace kelvaro
