#pragma once
#include "db/Database.h"

namespace kelvaro
{

// "出院自动归档天数": a discharged patient's record is archived this many days
// after his discharge, for every workstation of a database (tblSystemConfig);
// 0 never archives by itself.
inline constexpr int DefaultArchiveDays = 7;

// The stored days; 0 (never) where there is no row or it holds no count of
// days, so that an older database archives nothing unasked. False when it
// cannot be read.
bool ReadArchiveDays(Database& db, int& days, QString* error = nullptr);

// The row init-db writes: the default.
QString ArchiveDaysRow();

} // namespace kelvaro
