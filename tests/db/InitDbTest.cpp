/*
 * Runs InitDatabase on an engine where nothing exists yet: no SQLite file, or an empty PostgreSQL
 * database. Checks what it leaves behind: an admin account whose password verifies, system and
 * option configuration rows, one version row, every schema table, the installation's stored
 * configuration and connection. Also checks that it refuses to touch a database that already
 * exists. SetUpFixture points the options at the fresh database and moves the working directory
 * into the fixture's own directory; TearDown moves it back.
 */
#include "Engines.h"

#include "common/ConfigStore.h"
#include "db/InitDb.h"
#include "db/LockMinutes.h"
#include "db/Login.h"
#include "db/PasswordHash.h"
#include "db/Schema.h"
#include "db/StoredConnection.h"

#include <QDir>

using namespace kelvaro;
using kelvaro::test::FreshDatabase;

class InitDbTest : public kelvaro::test::EngineTest<FreshDatabase::Contents::Nothing>
{
protected:
    void SetUpFixture() override
    {
        // Moved so that relative paths used during the test resolve inside the fixture's temporary
        // directory.
        QDir::setCurrent(fresh.dir());
        options.databaseKind = fresh.kind();
        options.server = fresh.settings();
        options.adminPassword = QStringLiteral("s3cret pw");
    }
    // previousDirectory was captured when the fixture was constructed, before SetUp changed the
    // directory.
    void TearDown() override { QDir::setCurrent(previousDirectory); }

    int Count(Database& db, const QString& sql)
    {
        Rows rows;
        QString error;
        EXPECT_TRUE(db.Select(sql, rows, &error)) << error.toStdString();
        // No rows gives -1, so it cannot be mistaken for a count of 0. Only the first column of
        // the first row is read.
        return rows.empty() ? -1 : rows[0].at(0).toInt();
    }

    const QString previousDirectory = QDir::currentPath();
    InitDbOptions options;
};

TEST_P(InitDbTest, NewDatabaseLetsAdminLogInInCapitals)
{
    Database db;
    QString error;
    // db is passed in unopened; InitDatabase opens it.
    ASSERT_TRUE(InitDatabase(options, db, &error)) << error.toStdString();

    // The login's own check, with the code typed in capitals.
    LoginOutcome login;
    // The stored code is 'admin' but the login is typed as "ADMIN", so a pass shows the code is
    // matched without regard to case.
    ASSERT_TRUE(VerifyLogin(db, QStringLiteral("ADMIN"), options.adminPassword, login, &error))
        << error.toStdString();
    EXPECT_EQ(login.result, LoginOutcome::Accepted);
    // The admin account belongs to no section, so the outcome carries an empty string.
    EXPECT_EQ(login.section, QString());
    Rows rows;
    ASSERT_TRUE(db.Select(QStringLiteral("select Pwd from tblUserInfo where [Number]='admin'"),
                          rows, &error));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(CheckPassword(rows[0].text(QStringLiteral("Pwd")), options.adminPassword),
              PasswordCheck::Right);

    // Ordering by name, descending, fixes which of the two items comes first, so rows[0] and
    // rows[1] can be checked against 2 and 1.
    ASSERT_TRUE(db.Select(QStringLiteral("select ItemValue from [tblSystemConfig] where "
                                         "ItemName='体温单起始时间' or ItemName='体温单打印模式' "
                                         "order by ItemName desc"),
                          rows, &error));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text(QStringLiteral("ItemValue")), QStringLiteral("2"));
    EXPECT_EQ(rows[1].text(QStringLiteral("ItemValue")), QStringLiteral("1"));
    // Count reads any first column as an int, so it also reads this single stored value for
    // comparison with DefaultLockMinutes.
    EXPECT_EQ(Count(db, QStringLiteral("select ItemValue from tblSystemConfig "
                                       "where ItemName='自动锁定时间'")),
              DefaultLockMinutes);

    ASSERT_TRUE(db.Select(QStringLiteral("select * from tblOptionConfig"), rows, &error));
    // One row is expected per entry option name, each with editing allowed.
    ASSERT_EQ(rows.size(), size_t(EntryOptionNames().size()));
    for (const Row& row : rows) {
        EXPECT_TRUE(EntryOptionNames().contains(row.text(QStringLiteral("ItemName"))));
        EXPECT_TRUE(row.value(QStringLiteral("AllowEdit")).toBool());
    }
    // Exactly one version row, and no patients in a new database.
    EXPECT_EQ(Count(db, QStringLiteral("select count(*) from tblDBVersion")), 1);
    EXPECT_EQ(Count(db, QStringLiteral("select count(*) from tblInPatientInfo")), 0);
}

TEST_P(InitDbTest, WritesTheConfigurationOfTheInstallation)
{
    Database db;
    QString error;
    ASSERT_TRUE(InitDatabase(options, db, &error)) << error.toStdString();
    EXPECT_EQ(ReadConfig(QStringLiteral("BaseConfig|Installation"), QStringLiteral("DatabaseKind")),
              fresh.kind());
    EXPECT_EQ(ReadConfig(QStringLiteral("BaseConfig|BackupDB"), QStringLiteral("AutoBackupTime")),
              QStringLiteral("17:30"));
    EXPECT_EQ(ReadConfig(QStringLiteral("BaseConfig|Margin"), QStringLiteral("TitleOffset")),
              QStringLiteral("0"));
    ConnectionSettings stored;
    LoadStoredConnection(stored);
    // SQLite stores no server name. PostgreSQL stores the server, password and database name of
    // the fixture's settings.
    if (GetParam() == Engine::SQLite) {
        EXPECT_EQ(stored.ServerName, QString());
    } else {
        EXPECT_EQ(stored.ServerName, fresh.settings().ServerName);
        EXPECT_EQ(stored.DBPassword, fresh.settings().DBPassword);
        EXPECT_EQ(stored.DBName, fresh.settings().DBName);
    }
}

TEST_P(InitDbTest, RefusesAnExistingDatabaseAndLeavesItAlone)
{
    QString error;
    {
        Database first;
        ASSERT_TRUE(InitDatabase(options, first, &error)) << error.toStdString();
        ASSERT_TRUE(first.Exec(QStringLiteral("insert into tblSectionInfo (SectionName) "
                                              "values ('内科')"),
                               &error));
    }
    InitDbOptions again = options;
    // A different password means an overwritten admin row would fail the later check against the
    // original password.
    again.adminPassword = QStringLiteral("other");
    Database second;
    EXPECT_FALSE(InitDatabase(again, second, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("从不覆盖已有的数据库"))) << error.toStdString();

    Database check;
    ASSERT_TRUE(check.Open(fresh.settings(), &error)) << error.toStdString();
    // After the refusal, the section row is still there and the only user row still holds the
    // original password.
    EXPECT_EQ(Count(check, QStringLiteral("select count(*) from tblSectionInfo")), 1);
    Rows rows;
    ASSERT_TRUE(check.Select(QStringLiteral("select Pwd from tblUserInfo"), rows, &error));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(CheckPassword(rows[0].text(QStringLiteral("Pwd")), options.adminPassword),
              PasswordCheck::Right);
}

// Those made on first use in older databases too, so that a new one never
// needs a schema change while programs start on it.
TEST_P(InitDbTest, MakesEveryTableTheProgramNeeds)
{
    Database db;
    QString error;
    ASSERT_TRUE(InitDatabase(options, db, &error)) << error.toStdString();
    int count = 0;
    // CountTables counts how many of the listed names exist, so equality with the list size means
    // none are missing.
    ASSERT_TRUE(CountTables(db, SchemaTableNames(), count, &error)) << error.toStdString();
    EXPECT_EQ(count, SchemaTableNames().size());
    EXPECT_TRUE(SchemaTableNames().contains(QStringLiteral("tblAdtMessage")));
}

INSTANTIATE_TEST_SUITE_P(Engines, InitDbTest, kelvaro::test::AllEngines(),
                         kelvaro::test::EngineName);
