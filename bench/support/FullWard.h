#pragma once
// A ward in hospital whose charts are full.
#include "db/Database.h"

#include <QDate>
#include <QString>

namespace kelvaro::bench
{

// `patients` in hospital in `section`, beds 1 to `patients`, admission
// numbers W1…, each admitted `days` days before `today` with every one of
// those days full (FullDays) and every slot with the early warning items.
bool BuildFullWard(Database& db, const QString& section, int patients, int days,
                   const QDate& today);

} // namespace kelvaro::bench
