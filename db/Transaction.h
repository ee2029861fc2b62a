#pragma once
#include "db/Database.h"

#include <functional>

namespace kelvaro
{

// Runs `work` in a transaction of its own, committed when `work` succeeds and
// rolled back when it fails; or inside the caller's transaction when one is
// open, which the caller then commits or rolls back.
bool RunInTransaction(Database& db, const std::function<bool(QString*)>& work,
                      QString* error = nullptr);

} // namespace kelvaro
