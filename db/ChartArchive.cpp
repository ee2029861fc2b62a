/*
 * Keeps each patient's archive state in tblChartArchive and finds discharged patients due for
 * archiving. ReadArchiveState gives the row, or none; IsArchived reduces that to a flag, and
 * WriteArchiveState replaces the row. Patient ids are written into the statements as quoted
 * literals.
 */
#include "db/ChartArchive.h"

#include "db/ColumnTypes.h"

namespace kelvaro
{

namespace
{

QString PatientLiteral(const QString& contentID)
{
    // Quoted escapes the id, and the result is wrapped in single quotes to make a literal.
    return u'\'' + Quoted(contentID) + u'\'';
}

} // namespace

TableDefinition ChartArchiveTable(Engine engine)
{
    const ColumnTypes t = ColumnTypesFor(engine);
    // SQL Server gets a key with a bounded length; the other engines use their usual text type.
    const QString key = engine == Engine::SQLServer ? QStringLiteral("nvarchar(64)") : t.text;
    return {QStringLiteral("tblChartArchive"),
            {QStringLiteral("create table tblChartArchive (PatientID %1 not null primary key, "
                            "Archived %2 not null, ChangedAt %3, ChangedBy %3, Reason %4)")
                 .arg(key, t.integer, t.text, t.longText)}};
}

QString ArchivedText()
{
    return QStringLiteral("该病历已归档，不能修改!");
}

bool ReadArchiveState(Database& db, const QString& contentID, std::optional<ArchiveState>& state,
                      QString* error)
{
    Rows rows;
    if (!db.Select("select Archived,ChangedAt,ChangedBy,Reason from tblChartArchive where "
                   "PatientID=" +
                       PatientLiteral(contentID),
                   rows, error))
        return false;
    // Reset only after a successful select, so on failure `state` keeps what it held.
    state.reset();
    if (rows.empty())
        return true;
    const Row& row = rows.front();
    // Any nonzero Archived counts as archived.
    state = ArchiveState{row.value(QStringLiteral("Archived")).toInt() != 0,
                         row.text(QStringLiteral("ChangedAt")),
                         row.text(QStringLiteral("ChangedBy")), row.text(QStringLiteral("Reason"))};
    return true;
}

bool IsArchived(Database& db, const QString& contentID, bool& archived, QString* error)
{
    std::optional<ArchiveState> state;
    if (!ReadArchiveState(db, contentID, state, error))
        return false;
    // No row and an undone row both give false.
    archived = state && state->archived;
    return true;
}

bool WriteArchiveState(Database& db, const QString& contentID, const ArchiveState& state,
                       QString* error)
{
    // Delete, then insert: the row is replaced whether or not it existed. Between the two steps
    // the patient has no row, which is why the caller's transaction is needed.
    return db.Exec("delete from tblChartArchive where PatientID=" + PatientLiteral(contentID),
                   error) &&
           db.Exec(QStringLiteral("insert into tblChartArchive (PatientID,Archived,ChangedAt,"
                                  "ChangedBy,Reason) values (?,%1,?,?,?)")
                       .arg(state.archived ? 1 : 0),
                   {contentID, state.changedAt, state.changedBy, state.reason}, error);
}

bool PatientsDueForArchive(Database& db, int days, const QDateTime& now, QStringList& contentIDs,
                           QString* error)
{
    Rows rows;
    // The cutoff is `now` minus `days`: with days=30, patients discharged 30 days or more ago. Any
    // row at all, archived or undone, keeps a patient out.
    if (!db.Select("select ContentID from tblInPatientInfo where CurrentStatus=2 and "
                   "OutHospitalDate<=" +
                       DateTimeLiteral(db.dialect(), now.addDays(-days)) +
                       " and ContentID not in (select PatientID from tblChartArchive)",
                   rows, error))
        return false;
    // Cleared only after the select succeeds.
    contentIDs.clear();
    for (const Row& row : rows)
        contentIDs << row.text(QStringLiteral("ContentID"));
    return true;
}

} // namespace kelvaro
