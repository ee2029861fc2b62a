#pragma once
#include <QDateTime>
#include <QString>

namespace kelvaro
{

class Database;

// Discharge at `when`: status 2 with the discharge moment. Undoing it: status
// 1, no discharge moment. Each change is announced to the other workstations
// (db/ChangeNotices); these and DeletePatient run in their own transaction, or
// in the caller's when one is open.
bool DischargePatient(Database& db, const QString& contentID, const QDateTime& when,
                      QString* error = nullptr);
bool UndoDischarge(Database& db, const QString& contentID, QString* error = nullptr);

// Deletes the patient row and his chart rows in one transaction, so that
// either both go or neither does, and announces it. A patient without chart
// rows is no failure.
bool DeletePatient(Database& db, const QString& contentID, QString* error = nullptr);

} // namespace kelvaro
