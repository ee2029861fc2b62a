#pragma once
#include "db/Database.h"

#include <functional>

namespace kelvaro
{

// Runs `work` in a transaction of its own: committed when it returns true,
// rolled back when it returns false (with the reason in `error`). Inside a
// transaction already open, `work` joins it and the owner of that one
// commits or rolls back.
bool InTransaction(Database& db, const std::function<bool(QString* error)>& work,
                   QString* error = nullptr);

} // namespace kelvaro
