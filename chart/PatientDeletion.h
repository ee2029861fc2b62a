#pragma once
#include <QString>

namespace kelvaro
{

class Database;

// Deletes the patient and his chart rows (DeletePatient) and, in the same
// transaction, writes each day his chart held into the chart's history as
// 删除病人 by `operatorName`, so that it is still found by his admission
// number. False with the reason when nothing was deleted.
bool DeletePatientKeepingHistory(Database& db, const QString& contentId,
                                 const QString& operatorName, QString* error = nullptr);

} // namespace kelvaro
