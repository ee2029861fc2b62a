#pragma once
#include "db/Database.h"
#include "db/TableOnFirstUse.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace kelvaro
{

// Whether a patient's record is archived (归档), tblChartArchive: one row per
// patient once he was archived, kept when the archiving is undone so that the
// automatic archiving leaves him alone afterwards. An archived chart is not
// changed by anyone; the reason of an undoing is kept with it.

// The table as init-db makes it.
TableDefinition ChartArchiveTable(Engine engine);

// What every refused change of an archived chart says.
QString ArchivedText();

struct ArchiveState {
    bool archived = false; // false: the archiving was undone
    QString changedAt;     // yyyy-MM-dd HH:mm:ss
    QString changedBy;
    QString reason; // of the last undoing
};

// The patient's row; none when he was never archived.
bool ReadArchiveState(Database& db, const QString& contentID, std::optional<ArchiveState>& state,
                      QString* error = nullptr);
bool IsArchived(Database& db, const QString& contentID, bool& archived, QString* error = nullptr);
// Replaces the patient's row; inside the caller's transaction, which claims
// the patient first.
bool WriteArchiveState(Database& db, const QString& contentID, const ArchiveState& state,
                       QString* error = nullptr);

// Discharged patients whose discharge lies `days` days or more before `now`
// and who have no row yet (never archived, nor undone).
bool PatientsDueForArchive(Database& db, int days, const QDateTime& now, QStringList& contentIDs,
                           QString* error = nullptr);

} // namespace kelvaro
