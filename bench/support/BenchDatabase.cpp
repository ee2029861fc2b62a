/*
 * Sets up and removes the database of one benchmark run. Create fills in the connection settings,
 * opens db and runs the schema, and can hold back the index statements. On PostgreSQL it first
 * makes a database of its own through a separate admin connection, which the destructor drops
 * again after closing db.
 */
#include "support/BenchDatabase.h"

#include "db/Indexes.h"
#include "db/Schema.h"
#include "support/Figures.h"
#include "support/ServerSettings.h"

#include <QCoreApplication>

namespace kelvaro::bench
{

BenchDatabase::~BenchDatabase()
{
    // db is closed before the drop, so this object's own session is gone when the server database
    // is removed.
    db.Close();
    // serverName_ is set only once the server database exists, so a SQLite run, or a Create that
    // failed before that point, drops nothing.
    if (serverName_.isEmpty())
        return;
    Database admin;
    if (admin.Open(server_))
        admin.Exec(QStringLiteral("drop database if exists %1 with (force)").arg(serverName_));
}

namespace
{

bool MakeTables(Database& db, BenchDatabase::Indexes indexes, QString* error)
{
    // With Later, every schema statement that is textually equal to one of IndexStatements() is
    // skipped, so the indexes can be added once the rows are in.
    const QStringList later =
        indexes == BenchDatabase::Indexes::Later ? IndexStatements() : QStringList();
    for (const QString& statement : SchemaStatements(db.engine())) {
        if (!later.contains(statement) && !db.Exec(statement, error))
            return false;
    }
    return true;
}

} // namespace

bool BenchDatabase::Create(const QString& name, Indexes indexes)
{
    settings_.engine = engine_;
    settings_.createFile = true;
    settings_.file = dir_.filePath(name + QStringLiteral(".mdb"));
    QString error;
    if (engine_ == Engine::PostgreSQL) {
        Database admin;
        // The process id and the run-unique name keep this database apart from those of other runs
        // on the same server.
        const QString serverName =
            QStringLiteral("kelvaro_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(name);
        if (!ServerSettings(server_) || !admin.Open(server_, &error) ||
            !admin.Exec(QStringLiteral("create database %1").arg(serverName), &error)) {
            Out() << "cannot make the database: " << error << Qt::endl;
            return false;
        }
        serverName_ = serverName;
        // The server's settings replace the file settings made above, aimed at the new database.
        settings_ = server_;
        settings_.DBName = serverName;
    }
    if (db.Open(settings_, &error) && MakeTables(db, indexes, &error))
        return true;
    Out() << "cannot make the database: " << error << Qt::endl;
    return false;
}

const char* EngineName(Engine engine)
{
    return engine == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace kelvaro::bench
