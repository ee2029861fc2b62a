#pragma once
#include "db/Dialect.h"

#include <QString>

namespace kelvaro
{

// The column types of the program's tables by kind, per engine. Text compares
// without regard to letter case on every engine; SQLite keeps date-times as
// 'yyyy-MM-dd HH:mm:ss' text, so that they compare as written.
struct ColumnTypes {
    QString key, text, longText, dateTime, integer, yesNo;
};

ColumnTypes ColumnTypesFor(Engine engine);

} // namespace kelvaro
