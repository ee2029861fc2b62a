/*
 * Checks that two workstations making a patient's first chart save at once end with one chart row
 * that holds both days. A first connection claims the chart, makes and writes its row inside an
 * open transaction, then holds it. A second thread saves another day through `SaveDay`. Once
 * PostgreSQL shows that thread waiting on a lock, the first connection commits.
 */
#include "ChartFixture.h"

#include "chart/ChartRow.h"
#include "chart/DaySave.h"
#include "db/Charts.h"
#include "model/ChartDocument.h"

#include <QTest>
#include <QThread>

#include <memory>

using namespace kelvaro;
using kelvaro::test::ChartTest;
using kelvaro::test::SampleDay;

namespace
{

using FirstSaveTest = ChartTest;

// A patient without a chart row: the first workstation is making it inside
// its save when a second one saves another day. The second must wait and
// build on the first's row; two rows would lose days later on.
TEST_P(FirstSaveTest, TwoFirstSavesOfAChartMakeOneRowAndKeepBothDays)
{
    // SQLite's file write lock already serialises savers, so there is no race to test.
    if (GetParam() == Engine::SQLite)
        GTEST_SKIP() << "the file's write lock already lets one saver in at a time";
    Database first;
    ASSERT_TRUE(first.Open(fresh.settings()));
    // The transaction stays open so that the claim and the row are held uncommitted while the
    // second save runs.
    ASSERT_TRUE(first.Transaction());
    ChartRow row;
    bool registered = false;
    ASSERT_TRUE(ClaimChart(first, patient, registered));
    ASSERT_TRUE(registered);
    ASSERT_TRUE(MakeChartRow(first, patient, QStringLiteral("nurse1")));
    ASSERT_TRUE(ReadChartRow(first, patient, row, nullptr));
    TemperatureDataMap firstDays{{"2015-03-07", SampleDay("2015-03-07", {})}};
    ASSERT_TRUE(WriteChartRow(first, row, DocumentWriter(patient, "A100", firstDays), nullptr));

    ChartStoreResult second;
    const ConnectionSettings settings = fresh.settings();
    const QString patientId = patient;
    std::unique_ptr<QThread> other(QThread::create([&] {
        Database db;
        if (!db.Open(settings))
            return;
        _TemperatureData chart(&db);
        chart.PatientID = patientId;
        chart.SerialNumber = QStringLiteral("A100");
        second = SaveDay(db, chart, SampleDay("2015-03-08", {}, 0), QStringLiteral("nurse2"));
    }));
    other->start();
    Rows waiting;
    // An ungranted lock shows that the second save is blocked behind the first transaction rather
    // than making its own row.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return fresh.db().Select(QStringLiteral("select pid from pg_locks where not granted"),
                                     waiting) &&
                   !waiting.empty();
        },
        10000));
    // Committing releases the lock, so the second save must then read and extend the row just
    // committed.
    ASSERT_TRUE(first.Commit());
    ASSERT_TRUE(other->wait(30000));

    EXPECT_TRUE(second.stored) << second.reason.toStdString();
    EXPECT_EQ(ChartRows(patient).size(), 1u);
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    EXPECT_EQ(chart->Days().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Engines, FirstSaveTest, kelvaro::test::AllEngines(),
                         kelvaro::test::EngineName);

} // namespace
