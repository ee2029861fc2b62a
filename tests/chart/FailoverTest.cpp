#include "ChartFixture.h"
#include "db/PrivateServer.h"

#include "chart/DaySave.h"

using namespace kelvaro;
using kelvaro::test::PrivateServer;
using kelvaro::test::SampleDay;

namespace
{

// A chart on a primary and its synchronous standby of the test's own, the
// settings naming both servers as a site with a standby names them.
class FailoverTest : public kelvaro::test::ChartTest
{
protected:
    void SetUp() override
    {
        ConnectionSettings shared;
        if (!kelvaro::test::TestServerSettings(shared))
            GTEST_SKIP() << "no PostgreSQL server";
        QString reason;
        ASSERT_TRUE(pair.Start(PrivateServer::Kind::Pair, &reason)) << reason.toStdString();
        fresh.UseServer(pair.settings());
        ChartTest::SetUp();
    }

    QString Scalar(const QString& sql)
    {
        Rows rows;
        QString error;
        EXPECT_TRUE(fresh.db().Select(sql, rows, &error)) << error.toStdString();
        return rows.empty() ? QString() : rows.front().text(QStringLiteral("v"));
    }

    PrivateServer pair;
};

// The primary stops with a transaction under way and its standby takes over:
// that one action fails and says why, the next goes to the new primary, and
// every save acknowledged before is there.
TEST_P(FailoverTest, TheNextActionGoesToThePromotedStandbyAndNothingAcknowledgedIsLost)
{
    Database& db = fresh.db();
    auto chart = Open(db, patient);
    const QStringList acknowledged = {QStringLiteral("2015-03-07"), QStringLiteral("2015-03-08"),
                                      QStringLiteral("2015-03-09")};
    for (const QString& date : acknowledged)
        ASSERT_TRUE(SaveDay(db, *chart, SampleDay(date, {}, 0), QStringLiteral("nurse1")).stored);
    const QString primaryPort = Scalar(QStringLiteral("select current_setting('port') as v"));

    QString error;
    ASSERT_TRUE(db.Transaction(&error)) << error.toStdString();
    ASSERT_TRUE(db.Exec(QStringLiteral("insert into tblDBVersion (CurVer) values ('cut')"), &error))
        << error.toStdString();
    ASSERT_TRUE(pair.Failover(&error)) << error.toStdString();
    EXPECT_FALSE(db.Commit(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("连接已断开")) &&
                error.contains(QStringLiteral("另一台服务器")))
        << error.toStdString();

    const ChartStoreResult next = SaveDay(
        db, *chart, SampleDay(QStringLiteral("2015-03-10"), {}, 0), QStringLiteral("nurse1"));
    EXPECT_TRUE(next.stored) << next.reason.toStdString();
    EXPECT_NE(Scalar(QStringLiteral("select current_setting('port') as v")), primaryPort);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) as v from tblDBVersion where CurVer = 'cut'")),
              QStringLiteral("0"));
    auto reread = Open(db, patient);
    ASSERT_TRUE(reread->LoadChart());
    for (const QString& date : acknowledged + QStringList{QStringLiteral("2015-03-10")})
        EXPECT_EQ(reread->Days().count(date), 1u) << date.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Server, FailoverTest, testing::Values(Engine::PostgreSQL),
                         kelvaro::test::EngineName);

} // namespace
