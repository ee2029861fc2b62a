/*
 * Runs init-db against a private PostgreSQL server with a separate workstation role, then checks
 * the SQL trace, the connection stored in the home, the ownership of the tables, and which
 * statements the workstation role may run. SetUp skips when no test server is configured,
 * otherwise starts a single private server, creates an empty database and writes the workstation
 * password file. TearDown leaves the home because EnterProgramHome changes the current directory.
 * InitDb passes the administrator's credentials from that fresh database, with the workstation
 * arguments added at the end.
 */
#include "db/Engines.h"
#include "db/PrivateServer.h"
#include "support/ShellFixture.h"

#include "common/ProgramHome.h"
#include "db/AuditLog.h"
#include "db/StoredConnection.h"

#include <QDir>
#include <QFile>

namespace kelvaro
{
namespace
{

using test::Outcome;

// init-db on a PostgreSQL server of the test's own, whose test role may make
// roles: the administrator's role owns the tables, the workstations get one
// of their own.
class WorkstationRoleCommand : public test::ShellTest
{
protected:
    void SetUp() override
    {
        ConnectionSettings shared;
        if (!test::TestServerSettings(shared))
            GTEST_SKIP() << "no PostgreSQL server";
        QString reason;
        ASSERT_TRUE(server.Start(test::PrivateServer::Kind::Single, &reason))
            << reason.toStdString();
        fresh.UseServer(server.settings());
        ASSERT_TRUE(
            fresh.Create(Engine::PostgreSQL, test::FreshDatabase::Contents::Nothing, &reason))
            << reason.toStdString();
        // The password holds a quote and spaces; the newline ends the line and is not stored as
        // part of it.
        QFile file(Path(QStringLiteral("ws.pw")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ward's pass 1\n");
    }

    // Reading the stored connection entered the home, which goes with the test.
    void TearDown() override { QDir::setCurrent(QDir::tempPath()); }

    Outcome InitDb(const QStringList& workstation)
    {
        const ConnectionSettings& s = fresh.settings();
        return Type(QStringList{QStringLiteral("--home"), QStringLiteral("h"),
                                QStringLiteral("init-db"), QStringLiteral("--kind"),
                                QStringLiteral("PostgreSQL"), QStringLiteral("--server"),
                                s.ServerName, QStringLiteral("--user"), s.DBUser,
                                QStringLiteral("--password"), s.DBPassword,
                                QStringLiteral("--database"), s.DBName} +
                    workstation);
    }

    test::PrivateServer server;
    test::FreshDatabase fresh;
};

TEST_F(WorkstationRoleCommand, TheWorkstationsRoleOwnsNothingAndOnlyAddsToTheRecord)
{
    // Traced, every statement is written down with its values.
    qputenv("KELVARO_SQL_TRACE", Path(QStringLiteral("trace.sql")).toLocal8Bit());
    const Outcome made =
        InitDb({QStringLiteral("--workstation-user"), QStringLiteral("Ward_WS"),
                QStringLiteral("--workstation-password-file"), QStringLiteral("ws.pw")});
    qunsetenv("KELVARO_SQL_TRACE");
    ASSERT_EQ(made.exitCode, 0) << made;
    EXPECT_FALSE(made.out.contains(QStringLiteral("ward's pass"))) << made;
    QFile trace(Path(QStringLiteral("trace.sql")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray traced = trace.readAll();
    // The role name is folded to lowercase, and the password goes to the server as a SCRAM-SHA-256
    // verifier. Its plain text never appears in the trace.
    EXPECT_TRUE(traced.contains("create role ward_ws login password 'SCRAM-SHA-256$4096:"));
    EXPECT_FALSE(traced.contains("pass 1"));

    // AppConfig.xml holds the workstations' role, not the administrator's.
    ASSERT_TRUE(EnterProgramHome(Path(QStringLiteral("h"))));
    ConnectionSettings stored = fresh.settings();
    stored.DBUser.clear();
    stored.DBPassword.clear();
    // The user and password are cleared first, so the values checked can only come from the stored
    // connection.
    LoadStoredConnection(stored);
    EXPECT_EQ(stored.DBUser, QStringLiteral("ward_ws"));
    EXPECT_EQ(stored.DBPassword, QStringLiteral("ward's pass 1"));

    Database admin;
    Rows owners;
    ASSERT_TRUE(admin.Open(fresh.settings()));
    // Counts tables in the current schema that the administrator doesn't own; none may exist.
    ASSERT_TRUE(admin.Select(QStringLiteral("select count(*) as N from pg_tables where schemaname "
                                            "= current_schema() and tableowner <> current_user"),
                             owners));
    EXPECT_EQ(owners.front().value(QStringLiteral("N")).toInt(), 0);

    Database ws;
    QString error;
    ASSERT_TRUE(ws.Open(stored, &error)) << error.toStdString();
    // The workstation role must not change or remove chain rows, truncate tables, disable or drop
    // triggers, take ownership, replace the append-only function or add triggers.
    const char* refused[] = {
        "delete from tblAuditLog",
        "update tblChartHistory set Operator='x'",
        "truncate tblAuditLog",
        "truncate tblInPatientInfo",
        "alter table tblAuditLog disable trigger user",
        "drop trigger TR_tblAuditLog_Keep on tblAuditLog",
        "alter table tblChartHistory owner to ward_ws",
        "create or replace function kelvaro_append_only() returns trigger language plpgsql as "
        "$$ begin return new; end $$",
        "create trigger TR_x before insert on tblSectionInfo for each row execute function "
        "kelvaro_append_only()",
    };
    for (const char* statement : refused)
        EXPECT_FALSE(ws.Exec(QString::fromUtf8(statement))) << statement;
    // It may still append audit rows through the program and insert, update and delete rows of an
    // ordinary table.
    EXPECT_TRUE(AppendAudit(ws, {QStringLiteral("nurse1"), audit::Login}, &error))
        << error.toStdString();
    for (const char* statement :
         {"insert into tblSectionInfo (SectionName) values ('外科')",
          "update tblSectionInfo set SectionName='内科' where SectionName='外科'",
          "delete from tblSectionInfo where SectionName='内科'"})
        EXPECT_TRUE(ws.Exec(QString::fromUtf8(statement), &error))
            << statement << ": " << error.toStdString();

    const Outcome verified =
        Type({QStringLiteral("--home"), QStringLiteral("h"), QStringLiteral("verify")});
    // The chains must still verify after the workstation's append.
    EXPECT_EQ(verified.exitCode, 0) << verified;
}

TEST_F(WorkstationRoleCommand, TheAdministratorsOwnRoleOrNoPasswordIsRefused)
{
    // Refused, with the reason on stderr: the administrator's own role as the workstation role, a
    // workstation role without a password file, and a password file that doesn't exist.
    const Outcome own =
        InitDb({QStringLiteral("--workstation-user"), fresh.settings().DBUser,
                QStringLiteral("--workstation-password-file"), QStringLiteral("ws.pw")});
    EXPECT_EQ(own.exitCode, 1) << own;
    EXPECT_TRUE(own.err.contains(QStringLiteral("拥有各表的角色"))) << own;
    const Outcome without = InitDb({QStringLiteral("--workstation-user"), QStringLiteral("ward2")});
    EXPECT_EQ(without.exitCode, 1) << without;
    EXPECT_TRUE(without.err.contains(QStringLiteral("--workstation-password-file"))) << without;
    const Outcome missing =
        InitDb({QStringLiteral("--workstation-user"), QStringLiteral("ward2"),
                QStringLiteral("--workstation-password-file"), QStringLiteral("nowhere.pw")});
    EXPECT_EQ(missing.exitCode, 1) << missing;
    EXPECT_TRUE(missing.err.contains(QStringLiteral("nowhere.pw"))) << missing;
}

} // namespace
} // namespace kelvaro
