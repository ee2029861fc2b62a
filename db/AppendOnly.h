#pragma once
#include "db/Dialect.h"

#include <QStringList>

namespace kelvaro
{

// The statements that make a table append-only where the engine can hold it
// to that: triggers that refuse every UPDATE and DELETE of its rows (and, on
// PostgreSQL, TRUNCATE), so that not even a statement typed by hand at the
// database changes what was written. Made with the table; `name` is a
// short form for the triggers' names ("ChartHistory").
QStringList AppendOnlyStatements(Engine engine, const QString& table, const QString& name);

} // namespace kelvaro
