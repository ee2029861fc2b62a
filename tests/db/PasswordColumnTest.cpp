// A database of an older installation whose password column is too narrow
// for a hash: it is widened before the first hash is stored.
#include "Engines.h"

#include "common/Scramble.h"
#include "db/PasswordColumn.h"
#include "db/PasswordHash.h"
#include "db/Users.h"

#include <QThread>

#include <thread>

namespace kelvaro
{
namespace
{

using test::FreshDatabase;

class PasswordColumnTest : public testing::Test
{
protected:
    void SetUp() override
    {
        KELVARO_FRESH_DATABASE_OR_SKIP(fresh, Engine::PostgreSQL, FreshDatabase::Contents::Schema);
        Exec(QStringLiteral("alter table tblUserInfo alter column Pwd type varchar(40)"));
        Exec("insert into tblUserInfo([Number],Pwd,SectionName) values('n01','" +
             Scramble(QStringLiteral("pw")) + "','内科')");
    }

    void Exec(const QString& sql) { ASSERT_TRUE(db().Exec(sql)) << sql.toStdString(); }

    int Number(const QString& sql)
    {
        Rows rows;
        EXPECT_TRUE(db().Select(sql, rows)) << sql.toStdString();
        return rows.empty() ? -1 : rows.front().at(0).toInt();
    }

    int Width()
    {
        return Number(QStringLiteral("select character_maximum_length from "
                                     "information_schema.columns where table_name = "
                                     "'tbluserinfo' and column_name = 'pwd'"));
    }

    QString Stored()
    {
        Rows rows;
        EXPECT_TRUE(db().Select(QStringLiteral("select Pwd from tblUserInfo"), rows));
        return rows.empty() ? QString() : rows.front().text(QStringLiteral("Pwd"));
    }

    Database& db() { return fresh.db(); }

    FreshDatabase fresh;
};

TEST_F(PasswordColumnTest, ANarrowColumnIsWidenedBeforeTheFirstHash)
{
    ASSERT_EQ(Width(), 40);
    QString error;
    const int serialNo = Number(QStringLiteral("select SerialNo from tblUserInfo"));
    ASSERT_TRUE(SetPassword(db(), serialNo, QStringLiteral("新 pw"), &error))
        << error.toStdString();
    EXPECT_GE(Width(), PasswordHashLength);
    EXPECT_EQ(CheckPassword(Stored(), QStringLiteral("新 pw")), PasswordCheck::Right);
}

// The second workstation finds the column narrow while the first one's
// alteration is not yet committed, and waits for it rather than failing.
TEST_F(PasswordColumnTest, TwoWorkstationsWideningAtOnceBothSucceed)
{
    Database first;
    ASSERT_TRUE(first.Open(fresh.settings()));
    ASSERT_TRUE(first.Transaction());
    ASSERT_TRUE(WidenPasswordColumn(first));

    bool widened = false;
    QString error;
    std::thread second([&] {
        Database other;
        widened = other.Open(fresh.settings(), &error) && WidenPasswordColumn(other, &error);
    });
    // Until the second one waits for the first one's lock.
    const QString waiting = QStringLiteral("select count(*) from pg_stat_activity where "
                                           "wait_event_type = 'Lock' and datname = '%1'")
                                .arg(fresh.settings().DBName);
    for (int i = 0; i < 600 && Number(waiting) < 1; ++i)
        QThread::msleep(50);
    EXPECT_EQ(Number(waiting), 1);
    EXPECT_TRUE(first.Commit());
    second.join();
    EXPECT_TRUE(widened) << error.toStdString();
    EXPECT_GE(Width(), PasswordHashLength);
}

} // namespace
} // namespace kelvaro
