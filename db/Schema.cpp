/*
 * Builds the program's schema. SchemaStatements assembles the whole creation script for a new
 * database, and CreateSchema runs it. The script is made from per-engine column types, the
 * indexes, the unique admission-number statement, the view on the server engines and each
 * first-use table's statements. For a database that already exists, EnsureFirstUseTables adds the
 * later tables, the row-hash columns and the protections, then marks the connection so that later
 * calls return without a query. SchemaTableNames and HasProgramTables reuse the same lists to tell
 * whether a database already holds any of the program's tables.
 */
#include "db/Schema.h"

#include "db/AdmissionNumbers.h"
#include "db/AdtMessages.h"
#include "db/AuditLog.h"
#include "db/BedsideSessions.h"
#include "db/ChartArchive.h"
#include "db/ChartHistory.h"
#include "db/ColumnTypes.h"
#include "db/HashChain.h"
#include "db/Indexes.h"
#include "db/LoginLock.h"
#include "db/PrintedPages.h"
#include "db/Protections.h"

namespace kelvaro
{

namespace
{

// The placeholders are filled from ColumnTypes, so one text serves every engine. For example,
// tblOptionConfig gets text as %1 and yesNo as %2, and it is the only table here without a
// SerialNo key column.
QStringList TableStatements(const ColumnTypes& t)
{
    return {
        QStringLiteral("create table tblInPatientInfo (SerialNo %1, ContentID %2, "
                       "SerialNumber %2, Name %2, Sex %2, Age %2, AgeUnit %2, "
                       "InHospitalSection %2, BedNo %2, InHospitalDate %3, "
                       "OutHospitalDate %3, CurrentStatus %4)")
            .arg(t.key, t.text, t.dateTime, t.integer),
        QStringLiteral("create table tblFebriloInfo (SerialNo %1, PatientID %2, "
                       "BodyTempData %3, CreateDate %4, Operator %2)")
            .arg(t.key, t.text, t.longText, t.dateTime),
        QStringLiteral("create table tblSectionInfo (SerialNo %1, SectionName %2)")
            .arg(t.key, t.text),
        QStringLiteral("create table tblUserInfo (SerialNo %1, [Number] %2, Pwd %2, "
                       "SectionName %2)")
            .arg(t.key, t.text),
        QStringLiteral("create table tblSystemConfig (SerialNo %1, ItemName %2, ItemValue %2)")
            .arg(t.key, t.text),
        QStringLiteral("create table tblOptionConfig (ItemName %1, AllowEdit %2)")
            .arg(t.text, t.yesNo),
        QStringLiteral("create table tblDBVersion (CurVer %1)").arg(t.text),
    };
}

// The view repeats every column of tblInPatientInfo; SchemaStatements adds it only on engines
// other than SQLite.
QString ViewStatement()
{
    return QStringLiteral(
        "create view ViewInPatientInfo as select SerialNo, ContentID, SerialNumber, Name, "
        "Sex, Age, AgeUnit, InHospitalSection, BedNo, InHospitalDate, OutHospitalDate, "
        "CurrentStatus from tblInPatientInfo");
}

// One count query decides the fast path: when all seven first-use tables exist, nothing else runs.
// Otherwise each table goes through EnsureTable, which checks again under the schema lock, so a
// table another program has just made is not made twice. Stops at the first failure.
bool EnsureTables(Database& db, QString* error)
{
    const std::vector<TableDefinition> tables = FirstUseTables(db.engine());
    QStringList names;
    for (const TableDefinition& table : tables)
        names << table.name;
    int count = 0;
    if (!CountTables(db, names, count, error))
        return false;
    if (count == names.size())
        return true;
    for (const TableDefinition& table : tables) {
        if (!EnsureTable(db, table, error))
            return false;
    }
    return true;
}

} // namespace

QStringList SchemaTableNames()
{
    // The seven tables of the first schema come first, then the first-use tables in
    // FirstUseTables' order; SQLite is asked only for their names.
    QStringList names = {QStringLiteral("tblInPatientInfo"), QStringLiteral("tblFebriloInfo"),
                         QStringLiteral("tblSectionInfo"),   QStringLiteral("tblUserInfo"),
                         QStringLiteral("tblSystemConfig"),  QStringLiteral("tblOptionConfig"),
                         QStringLiteral("tblDBVersion")};
    // A table's name is the same on every engine.
    for (const TableDefinition& table : FirstUseTables(Engine::SQLite))
        names << table.name;
    return names;
}

std::vector<TableDefinition> FirstUseTables(Engine engine)
{
    return {AdtMessageTable(engine),   AuditLogTable(engine),       LoginLockTable(engine),
            ChartHistoryTable(engine), BedsideSessionTable(engine), ChartArchiveTable(engine),
            PrintedPagesTable(engine)};
}

bool EnsureFirstUseTables(Database& db, QString* error)
{
    // The flag lives on the Database, so a new connection runs the checks again.
    if (db.firstUseTablesReady())
        return true;
    // Tables come first because the hash columns and the protections are added to tables that must
    // already exist. On any failure the flag stays unset, so the next call retries everything.
    if (!EnsureTables(db, error) || !EnsureRowHashColumns(db, error) ||
        !EnsureProtections(db, error))
        return false;
    db.SetFirstUseTablesReady();
    return true;
}

QStringList SchemaStatements(Engine engine)
{
    QStringList statements;
    // Created before any table, so that the tables which follow can use its type.
    if (engine == Engine::PostgreSQL)
        statements << QStringLiteral("create extension if not exists citext");
    // Tables first, then the indexes on them, then the unique admission-number statement.
    statements << TableStatements(ColumnTypesFor(engine)) << IndexStatements()
               << UniqueAdmissionNumberStatement();
    if (engine != Engine::SQLite)
        statements << ViewStatement();
    for (const TableDefinition& table : FirstUseTables(engine))
        statements << table.statements;
    return statements;
}

bool CreateSchema(Database& db, QString* error)
{
    // There is no enclosing transaction, so statements that ran before a failure stay applied.
    for (const QString& statement : SchemaStatements(db.engine())) {
        if (!db.Exec(statement, error))
            return false;
    }
    return true;
}

bool HasProgramTables(Database& db, bool& found, QString* error)
{
    // `found` is true when at least one of the fourteen names in SchemaTableNames exists.
    int count = 0;
    if (!CountTables(db, SchemaTableNames(), count, error))
        return false;
    found = count > 0;
    return true;
}

} // namespace kelvaro
