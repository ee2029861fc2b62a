/*
 * Tests the connection layer in two parts. The first part covers the text forms of
 * ConnectionSettings (the stored, test, Access and ODBC strings), parsing stored text back,
 * splitting a port off a server name, the PostgreSQL host, port and option list built for libpq,
 * and engine choice by kind. The second part covers Database: a missing SQLite file, server
 * refusals, SSL modes, and what happens after the server drops a connection. Several tests need a
 * reachable PostgreSQL server and skip without one. DroppedConnectionTest keeps a second
 * connection, admin, which ends db()'s server process, so the tests can check which statements are
 * rerun on a new connection and which fail.
 */
#include "Engines.h"

#include "db/Connection.h"

#include <QFileInfo>
#include <QSqlQueryModel>

using namespace kelvaro;
using kelvaro::test::FreshDatabase;

namespace
{

// Sets only the four fields that the text forms carry; everything else keeps its default.
ConnectionSettings Server(const char* server, const char* user, const char* password,
                          const char* name)
{
    ConnectionSettings s;
    s.ServerName = QString::fromUtf8(server);
    s.DBUser = QString::fromUtf8(user);
    s.DBPassword = QString::fromUtf8(password);
    s.DBName = QString::fromUtf8(name);
    return s;
}

// Compares just those four fields, since parsing touches nothing else.
void ExpectValues(const ConnectionSettings& got, const ConnectionSettings& want)
{
    EXPECT_EQ(got.ServerName, want.ServerName);
    EXPECT_EQ(got.DBUser, want.DBUser);
    EXPECT_EQ(got.DBPassword, want.DBPassword);
    EXPECT_EQ(got.DBName, want.DBName);
}

} // namespace

TEST(ConnectionText, TextsAreWrittenExactly)
{
    const ConnectionSettings s = Server("db1", "sa", "p w", "QM");
    // The password is always single-quoted, even with a space in it. Only the stored text ends
    // with the application name.
    EXPECT_EQ(StoredConnectionText(s),
              QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Password='p w';"
                             "User ID=sa;Initial Catalog=QM;Data Source=db1;"
                             "Application Name=Quillfen"));
    EXPECT_EQ(TestConnectionText(Server("db1", "sa", "", "QM")),
              QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Password='';"
                             "User ID=sa;Initial Catalog=QM;Data Source=db1;"));
    // The Access text joins the directory with the fixed file name QMDB.mdb.
    EXPECT_EQ(AccessConnectionText(QStringLiteral("/opt/kelvaro")),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/kelvaro/QMDB.mdb;"
                             "Persist Security Info=False"));
}

TEST(ConnectionText, ParseGivesBackWhatWasWritten)
{
    // The hard cases are a trailing space in the password, a port in the server name, non-ASCII
    // user and database names, a socket path, and a password that looks like other items but must
    // stay one value.
    const ConnectionSettings cases[] = {
        Server("db1", "sa", "two words ", "QM"),
        Server("10.0.0.5:5433", "护士", "", "体温单"),
        Server("/run/postgresql", "u", "ID=x Catalog=y", "d"),
    };
    for (const ConnectionSettings& want : cases) {
        for (const QString& text : {StoredConnectionText(want), TestConnectionText(want)}) {
            // Every field starts as "old", so the parse must overwrite all four.
            ConnectionSettings got = Server("old", "old", "old", "old");
            ParseConnectionText(text, got);
            ExpectValues(got, want);
        }
    }
}

TEST(ConnectionText, ParseOfAnEmptyTextEmptiesAllFour)
{
    ConnectionSettings got = Server("old", "old", "old", "old");
    // An empty text clears the four fields rather than leaving their old values.
    ParseConnectionText(QString(), got);
    ExpectValues(got, Server("", "", "", ""));
    // A password item without the quote is skipped, as the stored form always quotes it.
    ParseConnectionText(QStringLiteral("Password=bare;User ID=u"), got);
    // The bare password is dropped, User ID is read, and the other two fields are cleared because
    // the text does not name them.
    ExpectValues(got, Server("", "u", "", ""));
}

TEST(ConnectionText, ServerNameMayCarryAPort)
{
    struct Case {
        const char* name;
        const char* host;
        int port;
    } cases[] = {{"db1", "db1", -1},
                 {"db1:5433", "db1", 5433},
                 {"/tmp/sock:54329", "/tmp/sock", 54329},
                 {"db1:x", "db1:x", -1},
                 {"db1:70000", "db1:70000", -1}};
    for (const Case& c : cases) {
        const ServerAddress address = SplitServerName(QString::fromLatin1(c.name));
        EXPECT_EQ(address.host, QString::fromLatin1(c.host)) << c.name;
        EXPECT_EQ(address.port, c.port) << c.name;
    }
}

// Two servers are libpq's multi-host form, which connects to the one that
// takes writes; SSL settings and the timeout go to libpq as options, quoted.
TEST(ConnectionText, ServersAndSslBecomeWhatLibpqReads)
{
// These keepalive options, with tcp_user_timeout in milliseconds, are added only when a timeout is
// set: the cases with timeout 0 lack them.
#define KEEPALIVES                                                                                 \
    "keepalives_idle=10;keepalives_interval=5;keepalives_count=3;tcp_user_timeout=15000;"
    struct Case {
        const char* server;
        const char* sslMode;
        const char* caFile;
        int timeout;
        const char* host;
        int port;
        const char* options;
    } cases[] = {
        {"db1:5433", "", "", 0, "db1", 5433, ""},
        {"db1", "verify-full", "/etc/ca's\\x.crt", 5, "db1", -1,
         "connect_timeout=5;" KEEPALIVES
         "sslmode='verify-full';sslrootcert='/etc/ca\\'s\\\\x.crt'"},
        {"db1:5433, db2:5434", "", "", 3, "db1,db2", -1,
         "connect_timeout=3;" KEEPALIVES "port='5433,5434';target_session_attrs=read-write"},
        {"/run/a,db2:6000", "require", "", 0, "/run/a,db2", -1,
         "port=',6000';target_session_attrs=read-write;sslmode='require'"},
        {"db1,db2", "", "", 0, "db1,db2", -1, "target_session_attrs=read-write"},
    };
    for (const Case& c : cases) {
        ConnectionSettings s = Server(c.server, "u", "p", "d");
        s.sslMode = QString::fromUtf8(c.sslMode);
        s.sslCaFile = QString::fromUtf8(c.caFile);
        s.timeoutSeconds = c.timeout;
        const PostgresTarget target = PostgresTargetOf(s);
        EXPECT_EQ(target.host, QString::fromUtf8(c.host)) << c.server;
        EXPECT_EQ(target.port, c.port) << c.server;
        EXPECT_EQ(target.options, QString::fromUtf8(c.options)) << c.server;
    }
    // A workstation's own certificate stands in for a password.
    ConnectionSettings certified = Server("db1", "ward3", "", "d");
    certified.sslMode = QStringLiteral("verify-full");
    certified.sslCertFile = QStringLiteral("/etc/k/ward3.crt");
    certified.sslKeyFile = QStringLiteral("/etc/k/ward3.key");
    EXPECT_EQ(PostgresTargetOf(certified).options,
              QStringLiteral("sslmode='verify-full';sslcert='/etc/k/ward3.crt';"
                             "sslkey='/etc/k/ward3.key'"));
}

TEST(ConnectionText, OdbcValuesAreBracedSoSemicolonsStayInside)
{
    // Values are wrapped in braces and a closing brace inside is doubled, so a;b}c becomes
    // {a;b}}c}. The port is split off into PORT.
    EXPECT_EQ(OdbcConnectionString(Server("sql1:1500", "sa", "a;b}c", "QM")),
              QStringLiteral("DRIVER={FreeTDS};SERVER={sql1};PORT=1500;DATABASE={QM};UID={sa};"
                             "PWD={a;b}}c};TDS_Version=7.4;ClientCharset=UTF-8;"));
}

TEST(ConnectionKind, KindChoosesTheEngine)
{
    EXPECT_EQ(EngineForKind(QStringLiteral("PostgreSQL")), Engine::PostgreSQL);
    EXPECT_EQ(EngineForKind(QStringLiteral("SQLServer")), Engine::SQLServer);
    EXPECT_EQ(EngineForKind(QStringLiteral("Access")), Engine::SQLite);
    // An empty kind falls back to SQLite, as Access does.
    EXPECT_EQ(EngineForKind(QString()), Engine::SQLite);
    const ConnectionSettings local =
        SettingsForKind(QStringLiteral("Access"), QStringLiteral("/h"));
    EXPECT_EQ(local.file, QStringLiteral("/h/QMDB.mdb"));
}

TEST(Connection, MissingSqliteFileFailsAndIsNotMade)
{
    QTemporaryDir dir;
    ConnectionSettings settings = SettingsForKind(QStringLiteral("Access"), dir.path());
    Database db;
    QString error;
    // The file does not exist in the new temporary directory, so opening must fail with a reason.
    EXPECT_FALSE(db.Open(settings, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(QFileInfo::exists(settings.file));
    Rows rows;
    // A later Select on the unopened Database also fails, and it too leaves no file behind.
    EXPECT_FALSE(db.Select(QStringLiteral("select 1"), rows, &error));
    EXPECT_FALSE(QFileInfo::exists(settings.file));
}

TEST(Connection, WrongServerPasswordFailsWithTheServersReason)
{
    ConnectionSettings settings;
    if (!kelvaro::test::TestServerSettings(settings))
        GTEST_SKIP() << "no PostgreSQL server";
    settings.DBPassword += QStringLiteral("-wrong");
    Database db;
    QString error;
    EXPECT_FALSE(db.Open(settings, &error));
    // The reason comes from the server and names the password.
    EXPECT_TRUE(error.contains(QStringLiteral("password"))) << error.toStdString();
}

TEST(Connection, SslModeAndCaDecideHowTheServerIsReached)
{
    ConnectionSettings tls;
    if (!kelvaro::test::TestTlsServerSettings(tls))
        GTEST_SKIP() << "no PostgreSQL server with SSL";
    const QString ca = qEnvironmentVariable("KELVARO_TEST_PG_CA");
    const QString otherCa = qEnvironmentVariable("KELVARO_TEST_PG_OTHER_CA");
    // The host part of the TLS server name is checked non-empty before any case runs.
    const QString named = SplitServerName(tls.ServerName).host;
    const QString port = qEnvironmentVariable("KELVARO_TEST_PG_PORT");
    const struct {
        const char* what;
        QString server, mode, ca;
        const char* encrypted; // "" when the connection must fail
        const char* says;      // what the failure says
    } cases[] = {
        {"verify-full with the server's CA", tls.ServerName, "verify-full", ca, "true", ""},
        {"require", tls.ServerName, "require", "", "true", ""},
        {"libpq's default", tls.ServerName, "", "", "true", ""},
        {"disable", tls.ServerName, "disable", "", "false", ""},
        {"verify-full with another CA", tls.ServerName, "verify-full", otherCa, "",
         "certificate verify failed"},
        {"verify-full to a name the certificate does not carry", "127.0.0.1:" + port, "verify-full",
         ca, "", "does not match host name"},
        {"verify-full without the CA file", tls.ServerName, "verify-full", ca + ".missing", "",
         "does not exist"},
    };
    ASSERT_FALSE(named.isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectionSettings settings = tls;
        settings.ServerName = c.server;
        settings.sslMode = c.mode;
        settings.sslCaFile = c.ca;
        Database db;
        QString error;
        const bool opened = db.Open(settings, &error);
        // An empty `encrypted` string means the case must fail to open.
        ASSERT_EQ(opened, *c.encrypted != 0) << error.toStdString();
        if (!opened) {
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.says))) << error.toStdString();
            continue;
        }
        Rows rows;
        ASSERT_TRUE(db.Select(
            QStringLiteral("select ssl from pg_stat_ssl where pid = pg_backend_pid()"), rows));
        EXPECT_EQ(rows.at(0).text(QStringLiteral("ssl")), QString::fromLatin1(c.encrypted));
    }
}

// The driver would read a ";" in its options as a separator.
TEST(Connection, ACaFileWithASemicolonIsRefusedClearly)
{
    ConnectionSettings settings;
    settings.engine = Engine::PostgreSQL;
    settings.ServerName = QStringLiteral("localhost");
    settings.sslMode = QStringLiteral("verify-full");
    settings.sslCaFile = QStringLiteral("/etc/a;sslmode=disable/ca.crt");
    Database db;
    QString error;
    // The test needs no server: the message must name the semicolon, so the path is checked before
    // any connection is tried.
    EXPECT_FALSE(db.Open(settings, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("分号"))) << error.toStdString();
}

// The statement that meets a dropped link fails and is not repeated; the next
// statement finds a new connection.
TEST(Connection, LostServerConnectionFailsOnceThenReconnects)
{
    // Declared first because the skip macro fills `fresh`.
    FreshDatabase fresh;
    KELVARO_FRESH_DATABASE_OR_SKIP(fresh, Engine::PostgreSQL, FreshDatabase::Contents::Schema);
    Database& db = fresh.db();
    Rows rows;
    QString error;
    ASSERT_TRUE(db.Select(QStringLiteral("select pg_backend_pid() as pid"), rows, &error));
    const QString pid = rows[0].text(QStringLiteral("pid"));

    Database other;
    ASSERT_TRUE(other.Open(fresh.settings(), &error)) << error.toStdString();
    // A second connection ends the first one's server process.
    ASSERT_TRUE(
        other.Select(QStringLiteral("select pg_terminate_backend(%1)").arg(pid), rows, &error))
        << error.toStdString();

    // The insert meets the dead link and fails. No 'lost' row appears later, so it was not rerun.
    EXPECT_FALSE(
        db.Exec(QStringLiteral("insert into tblDBVersion (CurVer) values ('lost')"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The next statement reconnects and finds the table still empty.
    ASSERT_TRUE(db.Select(QStringLiteral("select CurVer from tblDBVersion"), rows, &error))
        << error.toStdString();
    EXPECT_TRUE(rows.empty());
}

namespace
{

// A database whose connection the server drops on request, as a restart does.
class DroppedConnectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // admin is a second connection to the same database. It stays up while db()'s connection
        // is ended, to end it and to count rows.
        KELVARO_FRESH_DATABASE_OR_SKIP(fresh, Engine::PostgreSQL, FreshDatabase::Contents::Schema);
        QString error;
        ASSERT_TRUE(admin.Open(fresh.settings(), &error)) << error.toStdString();
    }

    // Ends the server side of db()'s connection and waits until it is gone.
    void Drop()
    {
        Rows rows;
        QString error;
        ASSERT_TRUE(db().Select(QStringLiteral("select pg_backend_pid() as pid"), rows, &error))
            << error.toStdString();
        const QString pid = rows[0].text(QStringLiteral("pid"));
        // With a timeout in milliseconds, pg_terminate_backend waits for the process to exit and
        // returns true only if it did, so db() is certainly cut off when Drop returns.
        ASSERT_TRUE(
            admin.Select(QStringLiteral("select pg_terminate_backend(%1, 10000) as gone").arg(pid),
                         rows, &error))
            << error.toStdString();
        ASSERT_EQ(rows[0].text(QStringLiteral("gone")), QStringLiteral("true"));
    }

    int Versions()
    {
        Rows rows;
        // Counted through admin, because db()'s own connection may be down at this point.
        EXPECT_TRUE(admin.Select(QStringLiteral("select count(*) as n from tblDBVersion"), rows));
        return rows.empty() ? -1 : rows[0].text(QStringLiteral("n")).toInt();
    }

    Database& db() { return fresh.db(); }

    FreshDatabase fresh;
    Database admin;
};

TEST_F(DroppedConnectionTest, ReadAfterTheDropIsRunOnANewConnection)
{
    ASSERT_NO_FATAL_FAILURE(Drop());
    Rows rows;
    QString error;
    // A read after the drop is rerun on a new connection, through Select here and through
    // SelectInto into a query model below, each after its own drop.
    EXPECT_TRUE(db().Select(QStringLiteral("select count(*) as n from tblDBVersion"), rows, &error))
        << error.toStdString();

    ASSERT_NO_FATAL_FAILURE(Drop());
    QSqlQueryModel grid;
    EXPECT_TRUE(db().SelectInto(grid, QStringLiteral("select * from tblDBVersion"), &error))
        << error.toStdString();
}

TEST_F(DroppedConnectionTest, TransactionStartedAfterTheDropWorks)
{
    ASSERT_NO_FATAL_FAILURE(Drop());
    QString error;
    // A transaction begun after the drop starts on a new connection, and its commit stores the
    // row.
    EXPECT_TRUE(db().Transaction(&error)) << error.toStdString();
    EXPECT_TRUE(db().Exec(QStringLiteral("insert into tblDBVersion (CurVer) values ('1')"), &error))
        << error.toStdString();
    EXPECT_TRUE(db().Commit(&error)) << error.toStdString();
    EXPECT_EQ(Versions(), 1);
}

// What may have reached the server is not repeated: a write, or anything
// inside a transaction that the drop took with it.
TEST_F(DroppedConnectionTest, StatementsThatMayHaveReachedTheServerAreNotRepeated)
{
    QString error;
    // The drop comes inside an open transaction, so even the read fails and is not rerun outside
    // it. The rollback then ends that transaction.
    ASSERT_TRUE(db().Transaction(&error)) << error.toStdString();
    ASSERT_TRUE(
        db().Exec(QStringLiteral("insert into tblDBVersion (CurVer) values ('1')"), &error));
    ASSERT_NO_FATAL_FAILURE(Drop());
    Rows rows;
    EXPECT_FALSE(db().Select(QStringLiteral("select CurVer from tblDBVersion"), rows, &error));
    db().Rollback();

    ASSERT_NO_FATAL_FAILURE(Drop());
    // A write outside a transaction is not rerun either, so nothing was stored. The next write
    // reconnects and stores its row.
    EXPECT_FALSE(
        db().Exec(QStringLiteral("insert into tblDBVersion (CurVer) values ('2')"), &error));
    EXPECT_EQ(Versions(), 0);
    EXPECT_TRUE(db().Exec(QStringLiteral("insert into tblDBVersion (CurVer) values ('3')"), &error))
        << error.toStdString();
    EXPECT_EQ(Versions(), 1);
}

// A statement of a transaction that meets the lost connection ends the
// transaction: nothing after it runs on a new connection outside it, and
// the commit fails instead of seeming to store half of it.
TEST_F(DroppedConnectionTest, ATransactionLostHalfwayIsNotFinishedOnANewConnection)
{
    QString error;
    ASSERT_TRUE(db().Transaction(&error)) << error.toStdString();
    ASSERT_TRUE(
        db().Exec(QStringLiteral("insert into tblDBVersion (CurVer) values ('1')"), &error));
    ASSERT_NO_FATAL_FAILURE(Drop());
    // Both statements after the drop fail: the transaction stays marked as lost, so the third does
    // not run on a new connection and the message says the connection was broken.
    EXPECT_FALSE(
        db().Exec(QStringLiteral("insert into tblDBVersion (CurVer) values ('2')"), &error));
    EXPECT_FALSE(
        db().Exec(QStringLiteral("insert into tblDBVersion (CurVer) values ('3')"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("连接已断开"))) << error.toStdString();
    // The commit fails and nothing of the transaction is stored; a plain insert afterwards works
    // on a new connection.
    EXPECT_FALSE(db().Commit(&error));
    EXPECT_EQ(Versions(), 0);
    EXPECT_TRUE(db().Exec(QStringLiteral("insert into tblDBVersion (CurVer) values ('4')"), &error))
        << error.toStdString();
    EXPECT_EQ(Versions(), 1);
}

} // namespace
