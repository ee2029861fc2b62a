#pragma once
#include <QString>

namespace kelvaro
{

// Writes a consistent copy of the SQLite database `source` to `file`, whole or
// not at all: under a temporary name beside it, private to its owner, synced
// to the disk and only then renamed, the folder synced after. A failed copy
// leaves nothing; a copy cut short by a kill leaves only its temporary file,
// which no backup name matches and the next copy into the folder removes.
bool WriteWholeCopy(const QString& source, const QString& file, QString* error = nullptr);

} // namespace kelvaro
