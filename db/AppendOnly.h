#pragma once
#include "db/Database.h"

#include <QStringList>
#include <vector>

namespace kelvaro
{

// What makes a table append-only in the database itself: triggers that
// refuse every UPDATE and DELETE of its rows (on SQLite also an INSERT whose
// key is taken, which REPLACE would turn into a silent delete; on PostgreSQL
// also TRUNCATE), whoever sends them. Made after the table, with it.
QStringList AppendOnlyStatements(Engine engine, const QString& table);

// One trigger or function of those, by name (lower case): what the
// database's catalog says of it when it is whole (`signature`), and the
// statements that make it again when it is missing or changed.
struct Protection {
    QString name;
    QString signature;
    QStringList restore;
};
std::vector<Protection> AppendOnlyProtections(Engine engine, const QString& table);

// Those of `expected` that the database lacks, has changed or has disabled.
bool MissingProtections(Database& db, const std::vector<Protection>& expected,
                        std::vector<Protection>& missing, QString* error = nullptr);

} // namespace kelvaro
