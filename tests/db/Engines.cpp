/*
 * Builds a fresh database per test for the engine-parameterized suites. SQLite gets a file path
 * inside the fixture's temporary directory. PostgreSQL gets a uniquely named database, made on the
 * server from the KELVARO_TEST_PG_* variables or on one given through UseServer. Create picks the
 * engine and, when asked, opens db_ and builds the schema inside one transaction. It records the
 * server database name so the destructor can drop it. Helper functions read index names from each
 * engine's catalog, so tests can compare them with the fixed list the program maintains.
 */
#include "Engines.h"

#include "db/Schema.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>

namespace kelvaro::test
{

// Only the host variable decides whether a server is configured; user, password and database may
// be empty. Host "db" with port "5433" gives ServerName "db:5433"; with no port it is just "db".
bool TestServerSettings(ConnectionSettings& settings)
{
    const QString host = qEnvironmentVariable("KELVARO_TEST_PG_HOST");
    if (host.isEmpty())
        return false;
    const QString port = qEnvironmentVariable("KELVARO_TEST_PG_PORT");
    settings.engine = Engine::PostgreSQL;
    settings.ServerName = port.isEmpty() ? host : host + u':' + port;
    settings.DBUser = qEnvironmentVariable("KELVARO_TEST_PG_USER");
    settings.DBPassword = qEnvironmentVariable("KELVARO_TEST_PG_PASSWORD");
    settings.DBName = qEnvironmentVariable("KELVARO_TEST_PG_DB");
    return true;
}

bool TestTlsServerSettings(ConnectionSettings& settings)
{
    // Both the plain server and a CA path are needed. The CA variable is only tested for presence
    // here and is not copied into the settings.
    if (!TestServerSettings(settings) || qEnvironmentVariable("KELVARO_TEST_PG_CA").isEmpty())
        return false;
    // Only the server name changes: the host comes from the TLS variable, and the same port
    // variable follows a colon. User, password and database stay as TestServerSettings set them.
    settings.ServerName = qEnvironmentVariable("KELVARO_TEST_PG_TLS_HOST") + u':' +
                          qEnvironmentVariable("KELVARO_TEST_PG_PORT");
    return true;
}

QStringList ProgramIndexNames()
{
    // Kept in lower case because IndexNames lower-cases what the catalog returns before tests
    // compare the two lists.
    return {QStringLiteral("ix_inpatient_contentid"), QStringLiteral("ix_inpatient_serialnumber"),
            QStringLiteral("ix_inpatient_indate"),    QStringLiteral("ix_inpatient_outdate"),
            QStringLiteral("ix_febrilo_patientid"),   QStringLiteral("ix_user_number")};
}

QStringList IndexNames(Database& db)
{
    // Both queries alias the column as N, so the loop below reads one name per row whatever the
    // engine.
    const QString catalog =
        db.engine() == Engine::PostgreSQL
            ? QStringLiteral("select indexname as N from pg_indexes where schemaname = "
                             "current_schema()")
            : QStringLiteral("select name as N from sqlite_master where type = 'index'");
    Rows rows;
    QString error;
    // EXPECT rather than ASSERT lets the function still return a list. A failed query records a
    // test failure and yields an empty list.
    EXPECT_TRUE(db.Select(catalog, rows, &error)) << error.toStdString();
    QStringList names;
    for (const Row& row : rows)
        names << row.text(QStringLiteral("N")).toLower();
    return names;
}

namespace
{

QString UniqueDatabaseName()
{
    // The process id separates test processes sharing one server, and the atomic counter separates
    // fixtures within one process, even across threads. For example, the third call in process
    // 4211 gives "kelvaro_t4211_3".
    static std::atomic<int> counter{0};
    return QStringLiteral("kelvaro_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

} // namespace

FreshDatabase::~FreshDatabase()
{
    // The fixture's own connection is closed before the drop. The force option ends any other
    // sessions still on the database, such as ones a test opened from settings().
    db_.Close();
    // Only CreateServerDatabase sets this name, so SQLite fixtures and failed creations skip the
    // drop.
    if (serverDatabase_.isEmpty())
        return;
    ConnectionSettings admin;
    // The connection uses the admin settings, not settings_. Their DBName is not the database
    // being dropped.
    ServerSettings(admin);
    Database server;
    if (server.Open(admin))
        server.Exec(QStringLiteral("drop database if exists %1 with (force)").arg(serverDatabase_));
}

bool FreshDatabase::ServerSettings(ConnectionSettings& admin) const
{
    // Without UseServer the environment decides. With it, the given settings are copied and always
    // count as configured.
    if (!server_)
        return TestServerSettings(admin);
    admin = *server_;
    return true;
}

bool FreshDatabase::CreateServerDatabase(QString* reason)
{
    ConnectionSettings admin;
    if (!ServerSettings(admin)) {
        // This is the only place configured_ is cleared. So the skip macro skips only a missing
        // server; a configured server that refuses the connection or the create fails the test.
        configured_ = false;
        *reason = QStringLiteral("no PostgreSQL server: KELVARO_TEST_PG_HOST is not set");
        return false;
    }
    Database server;
    if (!server.Open(admin, reason))
        return false;
    // serverDatabase_ is set only after the create succeeds, so a failed create leaves the
    // destructor nothing to drop.
    const QString name = UniqueDatabaseName();
    if (!server.Exec(QStringLiteral("create database %1").arg(name), reason))
        return false;
    serverDatabase_ = name;
    // settings_ is the admin connection pointed at the new database, so tests connecting through
    // settings() use the server's credentials.
    settings_ = admin;
    settings_.DBName = name;
    return true;
}

bool FreshDatabase::Create(Engine engine, Contents contents, QString* reason)
{
    if (engine == Engine::SQLite) {
        settings_.engine = Engine::SQLite;
        // Only the path is set here. With Contents::Nothing no file exists until something opens
        // it with createFile.
        settings_.file = QDir(dir_.path()).filePath(QStringLiteral("QMDB.mdb"));
    } else if (!CreateServerDatabase(reason)) {
        return false;
    }
    // With Nothing, db_ stays closed; PostgreSQL is left with an empty database.
    if (contents == Contents::Nothing)
        return true;
    // createFile is set on a copy, so settings() handed to tests never asks later connections to
    // create a file.
    ConnectionSettings create = settings_;
    create.createFile = true;
    // One transaction: SQLite would otherwise sync the file for every table.
    if (!db_.Open(create, reason) || !db_.Transaction(reason))
        return false;
    // The rollback keeps a partly built schema from being committed; the reason comes from
    // CreateSchema.
    if (!CreateSchema(db_, reason)) {
        db_.Rollback();
        return false;
    }
    return db_.Commit(reason);
}

QString FreshDatabase::kind() const
{
    // Every engine other than PostgreSQL reports "Access", the installation kind name used for the
    // SQLite file.
    return settings_.engine == Engine::PostgreSQL ? QStringLiteral("PostgreSQL")
                                                  : QStringLiteral("Access");
}

} // namespace kelvaro::test
