#pragma once
#include "db/Dialect.h"

#include <QStringList>

namespace kelvaro
{

// The statements that make `table` append-only in the database itself:
// triggers that refuse every UPDATE and DELETE of its rows (on PostgreSQL
// also TRUNCATE), whoever sends them. Made after the table, with it.
QStringList AppendOnlyStatements(Engine engine, const QString& table);

} // namespace kelvaro
