/*
 * Builds a new installation: picks the database kind, gathers the server settings, creates the
 * database and fills it with the schema and first rows in one transaction, then writes
 * AppConfig.xml. Creation refuses a local file or server database that already exists. When
 * creation fails, a local file made for it is removed. When a workstation role is given, the
 * stored settings use its login in place of the administrator's.
 */
#include "db/InitDb.h"

#include "common/ConfigStore.h"
#include "common/PrivateFiles.h"
#include "common/ProgramHome.h"
#include "common/ReportError.h"
#include "db/ArchiveDays.h"
#include "db/Connection.h"
#include "db/DueParameters.h"
#include "db/LockMinutes.h"
#include "db/NewAppConfig.h"
#include "db/PasswordHash.h"
#include "db/Schema.h"
#include "db/StoredConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvaro
{

namespace
{

// A kind asked for wins, then the installed one; with neither, the local "Access" kind is used.
QString KindToUse(const InitDbOptions& options)
{
    if (!options.databaseKind.isEmpty())
        return options.databaseKind;
    const QString installed = InstalledDatabaseKind();
    return installed.isEmpty() ? QStringLiteral("Access") : installed;
}

bool ServerSettings(const InitDbOptions& options, ConnectionSettings& settings, QString* error)
{
    // The engine comes from the kind, so it is kept across the copy of options.server, whose own
    // engine would replace it.
    const Engine engine = settings.engine;
    settings = options.server;
    settings.engine = engine;
    // With no server given, the stored connection fills the settings; only server, user and
    // database name are required, so the password may stay empty.
    if (settings.ServerName.isEmpty())
        LoadStoredConnection(settings);
    if (settings.ServerName.isEmpty() || settings.DBUser.isEmpty() || settings.DBName.isEmpty())
        return ReportError(QStringLiteral("服务器数据库须给出 --server、--user 和 --database"
                                          "（服务器要求密码时还须给出 --password）"),
                           error);
    return true;
}

QStringList FirstRows(Engine engine, const QString& adminHash)
{
    QStringList statements = {
        QStringLiteral("insert into tblUserInfo ([Number], Pwd, SectionName) values ('admin', '") +
            Quoted(adminHash) + QStringLiteral("', '')"),
        QStringLiteral(
            "insert into tblSystemConfig (ItemName, ItemValue) values ('体温单起始时间', '2')"),
        QStringLiteral(
            "insert into tblSystemConfig (ItemName, ItemValue) values ('体温单打印模式', '1')"),
        QStringLiteral("insert into tblDBVersion (CurVer) values ('V4.0')"),
    };
    statements << DueParameterRows() << LockMinutesRow() << ArchiveDaysRow();
    // AllowEdit is written as true on PostgreSQL and as 1 on the other engines.
    const QString yes = engine == Engine::PostgreSQL ? QStringLiteral("true") : QStringLiteral("1");
    for (const QString& name : EntryOptionNames())
        statements << QStringLiteral(
                          "insert into tblOptionConfig (ItemName, AllowEdit) values ('%1', %2)")
                          .arg(name, yes);
    return statements;
}

bool Refuse(Database& db, QString* error)
{
    bool found = false;
    // Returning true means refuse: when the tables cannot be looked for, HasProgramTables' error
    // stands and creation stops as well.
    if (!HasProgramTables(db, found, error))
        return true;
    if (found)
        return !ReportError(QStringLiteral("%2 上的数据库 %1 已有本程序的表；"
                                           "init-db 从不覆盖已有的数据库")
                                .arg(db.settings().DBName, db.settings().ServerName),
                            error);
    return false;
}

bool Fill(Database& db, const InitDbOptions& options, WorkstationRole& workstation, QString* error)
{
    QString adminHash;
    // The password is hashed before the transaction opens, so a failed hash leaves nothing to roll
    // back.
    if (!HashPassword(options.adminPassword, adminHash, error) || !db.Transaction(error))
        return false;
    bool ok = CreateSchema(db, error);
    // Once a statement fails, ok stays false, its error is kept and the rest are skipped; the
    // schema, the first rows and the grant then roll back together.
    for (const QString& statement : FirstRows(db.engine(), adminHash)) {
        if (ok)
            ok = db.Exec(statement, error);
    }
    if (ok && !workstation.name.isEmpty())
        ok = GrantWorkstationRole(db, workstation, error);
    if (ok)
        return db.Commit(error);
    db.Rollback();
    return false;
}

// A local file that could not be made into the database goes again.
void Discard(Database& db, const ConnectionSettings& settings)
{
    // Closed before removal so the file is no longer held open; a server database is only closed.
    db.Close();
    if (settings.engine == Engine::SQLite)
        QFile::remove(settings.file);
}

bool CreateDatabase(const ConnectionSettings& settings, const InitDbOptions& options,
                    WorkstationRole& workstation, Database& db, QString* error)
{
    const bool local = settings.engine == Engine::SQLite;
    // An existing local file is refused before anything is opened, so it is never touched.
    if (local && QFileInfo::exists(settings.file))
        return ReportError(QStringLiteral("%1 已存在；init-db 从不覆盖已有的数据库")
                               .arg(QDir::toNativeSeparators(settings.file)),
                           error);
    // Made empty and private first: SQLite would make it as the umask says.
    if (local && !CreatePrivateFile(settings.file, error))
        return false;
    QString reason;
    // The inner reason is wrapped into the reported error; the empty file just made is removed
    // again.
    if (!db.Open(settings, &reason)) {
        Discard(db, settings);
        return ReportError(QStringLiteral("无法连接数据库：%1").arg(reason), error);
    }
    // Only a server database needs this check: a local file was proved new just above.
    if (!local && Refuse(db, error))
        return false;
    if (Fill(db, options, workstation, &reason))
        return true;
    Discard(db, settings);
    return ReportError(QStringLiteral("无法建立数据库：%1").arg(reason), error);
}

bool WriteInstallation(const QString& kind, const InitDbOptions& options,
                       const ConnectionSettings& settings, QString* error)
{
    // AppConfig.xml is looked for in the current directory; an existing one keeps its kind unless
    // a kind was asked for.
    if (!QFileInfo::exists(QStringLiteral("AppConfig.xml"))) {
        if (!CreateAppConfig(kind, options.hospitalName, error))
            return false;
    } else if (!options.databaseKind.isEmpty() &&
               !WriteConfig(QStringLiteral("BaseConfig|Installation"),
                            QStringLiteral("DatabaseKind"), kind)) {
        return ReportError(QStringLiteral("无法在 AppConfig.xml 中记下数据库类型"
                                          "（须有元素 BaseConfig/Installation）"),
                           error);
    }
    // Only server kinds save connection settings.
    if (settings.engine != Engine::SQLite && !SaveStoredConnection(settings))
        return ReportError(QStringLiteral("无法在 AppConfig.xml 中保存服务器设置"
                                          "（须有元素 BaseConfig/DBConnect）"),
                           error);
    return true;
}

} // namespace

QStringList EntryOptionNames()
{
    // Each name becomes one tblOptionConfig row with AllowEdit set, in this order.
    return {QStringLiteral("腋表"),  QStringLiteral("口表"),     QStringLiteral("肛表"),
            QStringLiteral("脉搏"),  QStringLiteral("心率"),     QStringLiteral("呼吸"),
            QStringLiteral("事件2"), QStringLiteral("物理降温"), QStringLiteral("呼吸机"),
            QStringLiteral("体重"),  QStringLiteral("大便次数"), QStringLiteral("小便次数"),
            QStringLiteral("入量"),  QStringLiteral("出量")};
}

bool InitDatabase(const InitDbOptions& options, Database& db, QString* error)
{
    const QString kind = KindToUse(options);
    ConnectionSettings settings = SettingsForKind(kind, QDir::currentPath());
    if (settings.engine != Engine::SQLite && !ServerSettings(options, settings, error))
        return false;
    // A workstation role on any engine but PostgreSQL is refused before anything is made.
    if (!options.workstation.name.isEmpty() && settings.engine != Engine::PostgreSQL)
        return ReportError(QStringLiteral("a workstation role is for a PostgreSQL database"),
                           error);
    settings.createFile = true;
    // A copy is passed, since CreateDatabase takes the role by non-const reference; the stored
    // login below is read from this copy afterwards.
    WorkstationRole workstation = options.workstation;
    if (!CreateDatabase(settings, options, workstation, db, error))
        return false;
    // The workstations log in as their own role; the administrator's stays out of the file.
    ConnectionSettings stored = settings;
    if (!workstation.name.isEmpty()) {
        stored.DBUser = workstation.name;
        stored.DBPassword = workstation.password;
    }
    return WriteInstallation(kind, options, stored, error);
}

} // namespace kelvaro
