/*
 * Defines tblChartHistory with its hash-chain column, its indexes and the append-only triggers,
 * appends each change through the history chain, and reads rows back by patient and chart date.
 * FindHistoryPatients combines the patients who hold an admission number now with those whose
 * history rows name it, either as their number or as a former one. Days are stored as text
 * converted from code page bytes and come back as bytes on reading.
 */
#include "db/ChartHistory.h"

#include "common/CodePage.h"
#include "db/AppendOnly.h"
#include "db/ColumnTypes.h"
#include "db/HashChain.h"
#include "db/Patients.h"
#include "db/RowExists.h"
#include "db/Schema.h"

namespace kelvaro
{

namespace
{

// Same order as EntryOf's fields; SerialNo and RowHash are left out of what is read.
const QString Columns =
    QStringLiteral("PatientID,SerialNumber,ChartDate,ChangeDate,Operator,Action,"
                   "DayBefore,DayAfter,FormerSerialNumber");

// Each text is escaped and quoted; an empty list gives an empty string, which ReadChartHistory
// never passes.
QString QuotedList(const QStringList& texts)
{
    QStringList quoted;
    for (const QString& text : texts)
        quoted << u'\'' + Quoted(text) + u'\'';
    return quoted.join(u',');
}

// Dates compare as text, which orders "yyyy-MM-dd" days correctly; each date that is set adds one
// bound.
QString FilterCondition(const ChartHistoryFilter& filter)
{
    QString condition =
        QStringLiteral(" where PatientID in (") + QuotedList(filter.patientIds) + QLatin1Char(')');
    if (!filter.firstDate.isEmpty())
        condition += QStringLiteral(" and ChartDate>='") + Quoted(filter.firstDate) + u'\'';
    if (!filter.lastDate.isEmpty())
        condition += QStringLiteral(" and ChartDate<='") + Quoted(filter.lastDate) + u'\'';
    return condition;
}

ChartHistoryEntry EntryOf(const Row& row)
{
    return {
        row.text(QStringLiteral("PatientID")),         row.text(QStringLiteral("SerialNumber")),
        row.text(QStringLiteral("ChartDate")),         row.dateTime(QStringLiteral("ChangeDate")),
        row.text(QStringLiteral("Operator")),          row.text(QStringLiteral("Action")),
        row.bytes(QStringLiteral("DayBefore")),        row.bytes(QStringLiteral("DayAfter")),
        row.text(QStringLiteral("FormerSerialNumber"))};
}

} // namespace

TableDefinition ChartHistoryTable(Engine engine)
{
    const ColumnTypes t = ColumnTypesFor(engine);
    // SerialNo takes the engine's key type, and RowHashColumn adds the hash column. One index
    // serves the lookup by patient and date, the other the lookup by number.
    QStringList statements = {
        QStringLiteral("create table tblChartHistory (SerialNo %1, PatientID %2, SerialNumber %2, "
                       "ChartDate %2, ChangeDate %3, Operator %2, Action %2, DayBefore %4, "
                       "DayAfter %4, FormerSerialNumber %2, %5)")
            .arg(t.key, t.text, t.dateTime, t.longText, RowHashColumn(engine)),
        QStringLiteral("create index IX_ChartHistory_Patient on tblChartHistory (PatientID, "
                       "ChartDate)"),
        QStringLiteral("create index IX_ChartHistory_SerialNumber on tblChartHistory "
                       "(SerialNumber)"),
    };
    // The triggers come after the table they guard.
    statements << AppendOnlyStatements(engine, QStringLiteral("tblChartHistory"));
    return {QStringLiteral("tblChartHistory"), statements};
}

// The days go apart from the statement: a day is neither quoted nor parsed
// as part of it.
bool AppendChartHistory(Database& db, const ChartHistoryEntry& entry, QString* error)
{
    // ChangeDate is passed as ChainDateTime text, the form CheckChain hashes date-time columns in.
    // The days go as text through FromCodePage.
    return AppendChained(db, HistoryChain(),
                         {entry.PatientID, entry.SerialNumber, entry.ChartDate,
                          ChainDateTime(entry.ChangeDate), entry.Operator, entry.Action,
                          FromCodePage(entry.DayBefore), FromCodePage(entry.DayAfter),
                          entry.FormerSerialNumber},
                         error);
}

bool ReadChartHistory(Database& db, const ChartHistoryFilter& filter, ChartHistoryEntryVec& entries,
                      QString* error)
{
    entries.clear();
    // No ids means nothing to read, and also avoids an empty "in ()" list.
    if (filter.patientIds.isEmpty())
        return true;
    Rows rows;
    // Newest first; SerialNo breaks ties between rows with the same ChangeDate.
    if (!db.Select(QStringLiteral("select ") + Columns + QStringLiteral(" from tblChartHistory") +
                       FilterCondition(filter) +
                       QStringLiteral(" order by ChangeDate desc, SerialNo desc"),
                   rows, error))
        return false;
    entries.reserve(rows.size());
    for (const Row& row : rows)
        entries.push_back(EntryOf(row));
    return true;
}

bool FindHistoryPatients(Database& db, const QString& serialNumber, QStringList& patientIds,
                         QString* error)
{
    QStringList current;
    QStringList recorded;
    const QString number = u'\'' + Quoted(serialNumber) + u'\'';
    // Either column matching counts, so a patient whose number changed is still found under his
    // old one.
    if (!ReadContentIdsBySerial(db, serialNumber, current, error) ||
        !SelectColumn(db,
                      QStringLiteral("select distinct PatientID from tblChartHistory where "
                                     "SerialNumber=") +
                          number + QStringLiteral(" or FormerSerialNumber=") + number,
                      QStringLiteral("PatientID"), recorded, error))
        return false;
    // Current holders come first, then history-only ones without repeats: current [A] and recorded
    // [A,B] give [A,B].
    patientIds = current;
    for (const QString& id : recorded) {
        if (!patientIds.contains(id))
            patientIds << id;
    }
    return true;
}

} // namespace kelvaro
