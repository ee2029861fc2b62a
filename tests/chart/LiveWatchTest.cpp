/*
 * Tests that a DatabaseWatch on the fixture's connection hears what a second connection commits:
 * chart saves, each kind of patient change, and a lost server connection. SetUp opens the second
 * connection, starts the watch with a short look interval and attaches spies to its ChartSaved,
 * PatientsChanged and DatabaseChanged signals. The helpers then wait on whichever spy the engine
 * can fill. On PostgreSQL a notice names the patient, the operator and the time, and ChartSaved or
 * PatientsChanged is expected. Every other engine is only expected to raise DatabaseChanged. Tests
 * that depend on one engine skip themselves on the others.
 */
#include "ChartFixture.h"

#include "chart/DaySave.h"
#include "db/ChangeNotices.h"
#include "db/DatabaseWatch.h"
#include "db/Dialect.h"
#include "db/PatientLifecycle.h"
#include "db/Patients.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace kelvaro;
using kelvaro::test::ChartTest;
using kelvaro::test::SampleDay;

namespace
{

// What another workstation stores must be heard within this time.
constexpr int kWithinMs = 2000;
// The tests need not wait for the watch's second.
constexpr int kLookMs = 50;

// The watch on the fixture's connection, and a second connection standing in
// for another workstation.
class LiveWatchTest : public ChartTest
{
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // A skip or fatal failure in the base SetUp ends SetUp here, so the second connection is
        // not opened and the watch is not started on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(other.Open(fresh.settings()));
        watch = std::make_unique<DatabaseWatch>(fresh.db());
        watch->SetLookInterval(kLookMs);
        watch->Start();
        // The spies are attached after Start, so only signals emitted from this point on are
        // recorded.
        charts = std::make_unique<QSignalSpy>(watch.get(), &DatabaseWatch::ChartSaved);
        patients = std::make_unique<QSignalSpy>(watch.get(), &DatabaseWatch::PatientsChanged);
        changes = std::make_unique<QSignalSpy>(watch.get(), &DatabaseWatch::DatabaseChanged);
    }

    // Only PostgreSQL counts as a server for the helpers below. Any other engine is waited on
    // through DatabaseChanged, as SQLite is.
    bool server() const { return GetParam() == Engine::PostgreSQL; }

    // A day saved by `who` on the other workstation.
    ChartStoreResult SaveOnOther(const QString& patientId, const QString& who,
                                 const QString& date = QStringLiteral("2015-03-07"))
    {
        // The chart is opened and saved through the second connection, so the commit is one the
        // watched connection did not make itself.
        auto chart = Open(other, patientId);
        chart->Operator = who;
        return SaveDay(other, *chart, SampleDay(date, {}, 0), who);
    }

    // On the server the notice names the chart; SQLite only tells that the
    // file changed.
    bool HeardChartOf(const QString& patientId)
    {
        if (!server())
            return QTest::qWaitFor([&] { return !changes->isEmpty(); }, kWithinMs);
        // Only the first ChartSaved emission is checked. Its first argument must be the patient
        // id.
        return QTest::qWaitFor([&] { return !charts->isEmpty(); }, kWithinMs) &&
               charts->first().at(0).toString() == patientId;
    }
    bool HeardPatients()
    {
        // On the server a patient change has its own signal. Elsewhere it shows only as
        // DatabaseChanged.
        QSignalSpy& spy = server() ? *patients : *changes;
        return QTest::qWaitFor([&] { return !spy.isEmpty(); }, kWithinMs);
    }

    Database other;
    std::unique_ptr<DatabaseWatch> watch;
    std::unique_ptr<QSignalSpy> charts, patients, changes;
};

TEST_P(LiveWatchTest, AnotherWorkstationsSaveIsHeardWithWhoAndWhen)
{
    // The lower bound lies one second back, so a notice time kept to whole seconds still passes.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(SaveOnOther(patient, QStringLiteral("nurse2")).stored);
    ASSERT_TRUE(HeardChartOf(patient));
    // Arguments 1 and 2 of ChartSaved, the operator and the time, come only with the server's
    // notice.
    if (!server())
        return;
    EXPECT_EQ(charts->first().at(1).toString(), QStringLiteral("nurse2"));
    EXPECT_GE(charts->first().at(2).toDateTime(), before);
    EXPECT_LE(charts->first().at(2).toDateTime(), QDateTime::currentDateTime());
}

// This connection's own saves are known to its owner already; a save of the
// other workstation afterwards shows that nothing of them came through.
TEST_P(LiveWatchTest, OwnSavesAreNotTold)
{
    if (!server())
        GTEST_SKIP() << "SQLite's data version already leaves out its own connection";
    const QString second = Register(QStringLiteral("B200"));
    auto own = Open(fresh.db(), patient);
    ASSERT_TRUE(SaveDay(fresh.db(), *own, SampleDay(QStringLiteral("2015-03-07"), {}, 0),
                        QStringLiteral("nurse1"))
                    .stored);
    const PatientRegistration registration{
        "B300", "王五", "男", "45", "岁", "内科", "12", QDateTime(QDate(2015, 3, 7), QTime(8, 0))};
    ASSERT_TRUE(InsertPatient(fresh.db(), QStringLiteral("OWN"), registration));
    // The other workstation's save is a marker. Once its notice is heard, exactly one ChartSaved
    // and an empty PatientsChanged show that neither own commit above was told.
    ASSERT_TRUE(SaveOnOther(second, QStringLiteral("nurse2")).stored);
    ASSERT_TRUE(HeardChartOf(second));
    EXPECT_EQ(charts->size(), 1);
    EXPECT_TRUE(patients->isEmpty());
}

TEST_P(LiveWatchTest, OwnCommitsLeaveTheDataVersionAndOthersChangeIt)
{
    if (server())
        GTEST_SKIP() << "the data version is SQLite's";
    qint64 start = 0, afterOwn = 0, afterOther = 0;
    // afterOwn must equal start although this connection has just committed a save. Only the
    // commit made through `other` may change it.
    ASSERT_TRUE(ReadDataVersion(fresh.db(), start));
    auto own = Open(fresh.db(), patient);
    ASSERT_TRUE(own->LoadChart());
    ASSERT_TRUE(own->SaveChart());
    ASSERT_TRUE(ReadDataVersion(fresh.db(), afterOwn));
    EXPECT_EQ(afterOwn, start);
    ASSERT_TRUE(SaveOnOther(patient, QStringLiteral("nurse2")).stored);
    ASSERT_TRUE(ReadDataVersion(fresh.db(), afterOther));
    EXPECT_NE(afterOther, start);
}

TEST_P(LiveWatchTest, EveryChangeOfAPatientIsHeard)
{
    const PatientRegistration registration{
        "B200", "李四", "男", "45", "岁", "内科", "12", QDateTime(QDate(2015, 3, 7), QTime(8, 0))};
    const QString id = QStringLiteral("LIVE0001");
    // The cases run in order on one id, and each depends on the one before: it is registered,
    // updated, discharged, taken back and deleted.
    const struct {
        const char* what;
        std::function<bool()> change;
    } cases[] = {
        {"registered", [&] { return InsertPatient(other, id, registration); }},
        {"changed", [&] { return UpdatePatient(other, id, registration); }},
        {"discharged", [&] { return DischargePatient(other, id, QDateTime::currentDateTime()); }},
        {"taken back", [&] { return UndoDischarge(other, id); }},
        {"deleted", [&] { return DeletePatient(other, id); }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        // Both spies are emptied each round, so every change has to be heard on its own, not
        // through an earlier notice.
        patients->clear();
        changes->clear();
        ASSERT_TRUE(change());
        EXPECT_TRUE(HeardPatients());
    }
}

// The notice belongs to the save's transaction: a refused save tells nothing.
TEST_P(LiveWatchTest, ASaveThatStoresNothingTellsNothing)
{
    if (!server())
        GTEST_SKIP() << "only the server tells what was saved";
    const QString second = Register(QStringLiteral("B200"));
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    // The stored chart is replaced with text that is no chart, so the other workstation's save of
    // this patient is refused. The second patient's stored save then acts as a marker: one
    // ChartSaved in total shows that the refused save emitted nothing.
    Store(patient, "not a chart");
    EXPECT_TRUE(SaveOnOther(patient, QStringLiteral("nurse2")).refused);
    ASSERT_TRUE(SaveOnOther(second, QStringLiteral("nurse2")).stored);
    ASSERT_TRUE(HeardChartOf(second));
    EXPECT_EQ(charts->size(), 1);
}

TEST_P(LiveWatchTest, OperatorNamesArriveAsTyped)
{
    if (!server())
        GTEST_SKIP() << "only the server tells who saved";
    // The names hold a quote, double quotes, a backslash, brackets, doubled colons and text that
    // looks like a notice payload. Each must come back unchanged as argument 1.
    for (const QString& who : {QStringLiteral("o'brien"), QStringLiteral("护士长 \"王\" \\ [a]::b"),
                               QStringLiteral("{\"patient\":\"x\"}")}) {
        SCOPED_TRACE(who.toStdString());
        charts->clear();
        ASSERT_TRUE(SaveOnOther(patient, who).stored);
        ASSERT_TRUE(HeardChartOf(patient));
        EXPECT_EQ(charts->first().at(1).toString(), who);
    }
}

// A connection lost (a server restart) is said; once the next statement has
// made it anew, the watch listens again and says that it may have missed
// something.
TEST_P(LiveWatchTest, ALostConnectionIsSaidAndListenedOnAgainOnceMadeAnew)
{
    if (!server())
        GTEST_SKIP() << "only a server connection can be lost";
    QSignalSpy lost(watch.get(), &DatabaseWatch::ConnectionLost);
    Rows rows;
    // The backend id of the watched connection lets the second connection end it with
    // pg_terminate_backend, waiting up to 10000 ms.
    ASSERT_TRUE(fresh.db().Select(QStringLiteral("select pg_backend_pid() as pid"), rows));
    Rows ignored;
    ASSERT_TRUE(other.Select(QStringLiteral("select pg_terminate_backend(%1, 10000)")
                                 .arg(rows.front().text(QStringLiteral("pid"))),
                             ignored));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lost.isEmpty(); }, kWithinMs));

    // The watch listens again only after a statement on the watched connection has made that
    // connection anew. DatabaseChanged then says that something may have been missed.
    ASSERT_TRUE(fresh.db().Select(QStringLiteral("select 1"), rows)); // the nurse's next action
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes->isEmpty(); }, kWithinMs));
    ASSERT_TRUE(SaveOnOther(patient, QStringLiteral("nurse2")).stored);
    EXPECT_TRUE(HeardChartOf(patient));
    // One ConnectionLost is expected, although the connection was lost, made anew and listened on
    // again.
    EXPECT_EQ(lost.size(), 1);
}

TEST(ChartNoticeTest, PayloadReadsBackAndOtherTextIsNoNotice)
{
    // ChartNoticePayload's text must read back with all three fields. Empty text, text that is not
    // JSON, an empty object, an array and an object with only an operator must each give an empty
    // optional.
    const ChartNotice notice{QStringLiteral("0A1B"), QStringLiteral("o'k \"王\""),
                             QDateTime(QDate(2015, 3, 7), QTime(8, 5, 9))};
    const std::optional<ChartNotice> read = ReadChartNotice(ChartNoticePayload(notice));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->patientId, notice.patientId);
    EXPECT_EQ(read->operatorName, notice.operatorName);
    EXPECT_EQ(read->when, notice.when);
    for (const char* other : {"", "x", "{}", "[1]", "{\"operator\":\"a\"}"})
        EXPECT_FALSE(ReadChartNotice(QString::fromLatin1(other))) << other;
}

INSTANTIATE_TEST_SUITE_P(Engines, LiveWatchTest, kelvaro::test::AllEngines(),
                         kelvaro::test::EngineName);

} // namespace
