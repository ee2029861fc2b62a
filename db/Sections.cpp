/*
 * Reads and changes tblSectionInfo with statements built as text, passing names through Quoted.
 * DeleteSection joins the caller's transaction or opens one of its own. It then has DeleteUnused
 * lock the tables that refer to sections, look for holders, and delete only when there are none.
 */
#include "db/Sections.h"

#include "db/RowExists.h"

namespace kelvaro
{

QString SectionListStatement()
{
    return QStringLiteral("select SerialNo,SectionName from tblSectionInfo order by SerialNo");
}

bool ReadSectionNames(Database& db, QStringList& names, QString* error)
{
    return SelectColumn(db,
                        QStringLiteral("select SectionName from tblSectionInfo order by SerialNo"),
                        QStringLiteral("SectionName"), names, error);
}

// There is no order clause, so rows come in whatever order the engine returns them, unlike
// ReadSectionNames.
bool ReadStoredSectionNames(Database& db, QStringList& names, QString* error)
{
    return SelectColumn(db, QStringLiteral("select SectionName from tblSectionInfo where 1=1"),
                        QStringLiteral("SectionName"), names, error);
}

bool SectionNameTaken(Database& db, const QString& name, bool& taken, QString* error)
{
    // `taken` is true when any row has this name as the engine compares text.
    return RowExists(db,
                     "select SerialNo from tblSectionInfo where SectionName='" + Quoted(name) + "'",
                     taken, error);
}

bool AddSection(Database& db, const QString& name, QString* error)
{
    return db.Exec("insert into tblSectionInfo(SectionName) Values('" + Quoted(name) + "')", error);
}

bool RenameSection(Database& db, int serialNo, const QString& name, QString* error)
{
    return db.Exec("update tblSectionInfo set SectionName='" + Quoted(name) +
                       "' where SerialNo=" + QString::number(serialNo),
                   error);
}

namespace
{

// Held until the transaction ends: registrations, transfers and account
// changes wait, so the check below stays true until the deletion is stored.
// SQLite needs none: BEGIN IMMEDIATE has taken the database's write lock.
QString HoldersLockStatement(Engine engine)
{
    // Share mode on PostgreSQL lets readers through but blocks inserts and updates on both tables.
    // On SQL Server, tablock with holdlock keeps a shared table lock until the transaction ends.
    // The empty result for SQLite makes DeleteUnused skip the lock.
    switch (engine) {
    case Engine::PostgreSQL:
        return QStringLiteral("lock table tblInPatientInfo, tblUserInfo in share mode");
    case Engine::SQLServer:
        return QStringLiteral("select count(*) from tblInPatientInfo with (tablock, holdlock); "
                              "select count(*) from tblUserInfo with (tablock, holdlock)");
    case Engine::SQLite:
        break;
    }
    return {};
}

// Patients and accounts refer to a section by name, so the name is looked up from the SerialNo.
// For example, serial 3 matches in-hospital patients (CurrentStatus=1) and users whose section is
// row 3's name. An unknown serial finds no holders, and the delete then removes nothing.
QString HoldersStatement(int serialNo)
{
    const QString section = QStringLiteral("(select SectionName from tblSectionInfo where "
                                           "SerialNo=%1)")
                                .arg(serialNo);
    return QStringLiteral("select SerialNo from tblInPatientInfo where CurrentStatus=1 and "
                          "InHospitalSection in %1 union all select SerialNo from tblUserInfo "
                          "where SectionName in %1")
        .arg(section);
}

bool DeleteUnused(Database& db, int serialNo, bool& inUse, QString* error)
{
    const QString lock = HoldersLockStatement(db.engine());
    if (!lock.isEmpty() && !db.Exec(lock, error))
        return false;
    if (!RowExists(db, HoldersStatement(serialNo), inUse, error))
        return false;
    // When a holder exists, this returns true with `inUse` set and nothing deleted: a refusal, not
    // a failure.
    return inUse ||
           db.Exec("delete from tblSectionInfo where SerialNo=" + QString::number(serialNo), error);
}

} // namespace

bool DeleteSection(Database& db, int serialNo, bool& inUse, QString* error)
{
    // Inside the caller's transaction the locks last until the caller commits or rolls back.
    if (db.InTransaction())
        return DeleteUnused(db, serialNo, inUse, error);
    if (!db.Transaction(error))
        return false;
    if (!DeleteUnused(db, serialNo, inUse, error)) {
        // The rollback also releases the locks taken in DeleteUnused.
        db.Rollback();
        return false;
    }
    return db.Commit(error);
}

QString SectionInUseText()
{
    return QStringLiteral("该科室下还有在院病人或用户，不能删除!");
}

} // namespace kelvaro
