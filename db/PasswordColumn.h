#pragma once
#include "db/Database.h"

namespace kelvaro
{

// Makes tblUserInfo.Pwd wide enough for a password hash. A database made by
// an older installation may have a narrower column on a server engine (SQLite
// keeps any length). The width is looked at first and altered only when too
// narrow; two workstations doing it at once both succeed, the server running
// the two alterations one after the other.
bool WidenPasswordColumn(Database& db, QString* error = nullptr);

} // namespace kelvaro
