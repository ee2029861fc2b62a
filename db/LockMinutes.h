#pragma once
#include "db/Database.h"

#include <optional>

namespace kelvaro
{

// "自动锁定时间": the minutes without keyboard or mouse input after which a
// window locks, shared by every workstation of a database (tblSystemConfig);
// 0 never locks.
inline constexpr int DefaultLockMinutes = 10;
inline constexpr int LongestLockMinutes = 1440; // a day

// The stored minutes; the default where there is no row or it holds what a
// lock cannot use. False when it cannot be read (`minutes` then the default).
bool ReadLockMinutes(Database& db, int& minutes, QString* error = nullptr);
// The minutes typed: digits making 0 to LongestLockMinutes; none for anything else.
std::optional<int> TypedLockMinutes(const QString& typed);
// The row is made the first time, updated later.
bool WriteLockMinutes(Database& db, int minutes, QString* error = nullptr);

// The row init-db writes: the default.
QString LockMinutesRow();

} // namespace kelvaro
