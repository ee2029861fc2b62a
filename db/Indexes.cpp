/*
 * Keeps the list of indexes the program's searches rely on and turns each into its create
 * statement for init-db. At start-up it compares that list with the index names the engine's
 * catalogue reports and makes only the absent ones. Under ChangeSchemaOnce the comparison runs
 * twice: once as a check, then again inside the change.
 */
#include "db/Indexes.h"

#include "db/RowExists.h"
#include "db/TableOnFirstUse.h"

namespace kelvaro
{

namespace
{

struct Index {
    QString name, table, columns;
};

std::vector<Index> Indexes()
{
    // IndexStatements makes them in this order; the columns go into the statement as written, so a
    // reserved word keeps its brackets, as with [Number].
    return {
        {QStringLiteral("IX_InPatient_ContentID"), QStringLiteral("tblInPatientInfo"),
         QStringLiteral("ContentID")},
        {QStringLiteral("IX_InPatient_SerialNumber"), QStringLiteral("tblInPatientInfo"),
         QStringLiteral("SerialNumber")},
        {QStringLiteral("IX_InPatient_InDate"), QStringLiteral("tblInPatientInfo"),
         QStringLiteral("InHospitalDate")},
        {QStringLiteral("IX_InPatient_OutDate"), QStringLiteral("tblInPatientInfo"),
         QStringLiteral("OutHospitalDate")},
        {QStringLiteral("IX_Febrilo_PatientID"), QStringLiteral("tblFebriloInfo"),
         QStringLiteral("PatientID")},
        // The login's lookup; a hospital keeps thousands of accounts over the years.
        {QStringLiteral("IX_User_Number"), QStringLiteral("tblUserInfo"),
         QStringLiteral("[Number]")},
    };
}

QString Statement(const Index& index)
{
    return QStringLiteral("create index %1 on %2 (%3)").arg(index.name, index.table, index.columns);
}

QString IndexNamesStatement(Engine engine)
{
    // Each catalogue query names its column N, which MissingIndexes reads; SQLite, and any engine
    // the switch does not list, falls through to the sqlite_master query.
    switch (engine) {
    case Engine::PostgreSQL:
        return QStringLiteral("select indexname as N from pg_indexes where schemaname = "
                              "current_schema()");
    case Engine::SQLServer:
        return QStringLiteral("select name as N from sys.indexes where name is not null");
    case Engine::SQLite:
        break;
    }
    return QStringLiteral("select name as N from sqlite_master where type = 'index'");
}

// Names compare without regard to case: PostgreSQL keeps them in lower case.
bool MissingIndexes(Database& db, std::vector<Index>& missing, QString* error)
{
    QStringList present;
    if (!SelectColumn(db, IndexNamesStatement(db.engine()), QStringLiteral("N"), present, error))
        return false;
    missing.clear();
    for (const Index& index : Indexes()) {
        if (!present.contains(index.name, Qt::CaseInsensitive))
            missing.push_back(index);
    }
    return true;
}

} // namespace

QStringList IndexStatements()
{
    QStringList statements;
    for (const Index& index : Indexes())
        statements << Statement(index);
    return statements;
}

bool AddMissingIndexes(Database& db, QString* error)
{
    // Done only when nothing is missing, so a database that has every index costs this single
    // catalogue read.
    const auto check = [](Database& on, bool& done, QString* reason) {
        std::vector<Index> missing;
        if (!MissingIndexes(on, missing, reason))
            return false;
        done = missing.empty();
        return true;
    };
    // The missing list is read again rather than taken from the check, so an index present by now
    // is skipped; the first statement that fails ends the change.
    const auto change = [](Database& on, QString* reason) {
        std::vector<Index> missing;
        if (!MissingIndexes(on, missing, reason))
            return false;
        for (const Index& index : missing) {
            if (!on.Exec(Statement(index), reason))
                return false;
        }
        return true;
    };
    return ChangeSchemaOnce(db, check, change, error);
}

} // namespace kelvaro
