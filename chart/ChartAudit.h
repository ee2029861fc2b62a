#pragma once
#include <QStringList>

namespace kelvaro
{

class Database;
struct ChartHistoryNote;

// Inside the change's transaction: the access audit's entry of a change of a
// stored chart, under its operator and patient. A day saved names the days
// `changed` lists as the history names them ("2015-03-07 修改"); an import
// names its file; an import and a clearing count the days they changed. A
// deleted patient's chart is audited by the ward's deletion, not here.
bool AuditChartChange(Database& db, const ChartHistoryNote& note, const QStringList& changed,
                      QString* error = nullptr);

} // namespace kelvaro
