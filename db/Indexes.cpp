#include "db/Indexes.h"

#include "common/ReportError.h"
#include "db/RowExists.h"

namespace kelvaro
{

namespace
{

struct Index {
    QString name, table, columns;
};

std::vector<Index> Indexes()
{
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

bool IndexNames(Database& db, QStringList& names, QString* error)
{
    names.clear();
    return SelectColumn(db, IndexNamesStatement(db.engine()), QStringLiteral("N"), names, error);
}

} // namespace

QStringList IndexStatements()
{
    QStringList statements;
    for (const Index& index : Indexes())
        statements << Statement(index);
    return statements;
}

// Names compare without regard to case: PostgreSQL keeps them in lower case.
bool AddMissingIndexes(Database& db, QString* error)
{
    QStringList present;
    if (!IndexNames(db, present, error))
        return false;
    for (const Index& index : Indexes()) {
        QString reason;
        if (present.contains(index.name, Qt::CaseInsensitive) || db.Exec(Statement(index), &reason))
            continue;
        if (!IndexNames(db, present, error))
            return false;
        if (!present.contains(index.name, Qt::CaseInsensitive))
            return ReportError(reason, error);
    }
    return true;
}

} // namespace kelvaro
