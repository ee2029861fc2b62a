// The access audit of the one store: each change of a chart that is stored is
// one entry in the change's transaction, under its operator and with its
// patient; a change that is not stored leaves none.
#include "ChartFixture.h"
#include "support/AuditRecords.h"

#include "chart/ChartFile.h"
#include "chart/DaySave.h"
#include "db/ChartHistory.h"

#include <functional>

using namespace kelvaro;
using kelvaro::test::AuditRecords;
using kelvaro::test::OpenChartTest;
using kelvaro::test::SampleDay;

namespace
{

// Entry builds one expected audit line as AuditRecords gives it: user, operation, patient ID, the
// admission number A100 that ChartTest registers, and the detail, joined with '|'.
class ChartAuditTest : public OpenChartTest
{
protected:
    // An entry of the patient's, as AuditRecords shows it.
    QString Entry(const char* user, const char* operation, const QString& detail) const
    {
        return QStringList{QString::fromUtf8(user), QString::fromUtf8(operation), patient,
                           QStringLiteral("A100"), detail}
            .join(u'|');
    }
};

TEST_P(ChartAuditTest, EachStoredChangeIsOneEntryUnderItsOperator)
{
    // One path inside the fresh directory, so the later import reads back what the export case
    // wrote.
    const QString file = fresh.dir() + QStringLiteral("/A100.QDB");
    // The cases run in order on one chart, and each expected detail depends on those before. The
    // second save of 2015-03-07 finds the day already stored. The import restores the exported
    // state and drops 2015-03-09, so one day changes. The clear then finds the two remaining days.
    const struct {
        const char* what;
        std::function<void()> change;
        QString entry;
    } cases[] = {
        {"a new day from the entry dialog", [&] { ASSERT_TRUE(Save(March7, "a").stored); },
         Entry("nurse1", "保存体温数据", "2015-03-07 录入")},
        {"the day saved again by another nurse",
         [&] { ASSERT_TRUE(Save(March7, "b", ChartChangeKind::Entry, "nurse2").stored); },
         Entry("nurse2", "保存体温数据", "2015-03-07 修改")},
        {"the ward round's new day",
         [&] { ASSERT_TRUE(Save(March8, "c", ChartChangeKind::WardRound, "nurse3").stored); },
         Entry("nurse3", "保存体温数据", "2015-03-08 批量录入")},
        {"the chart exported", [&] { ASSERT_TRUE(ExportChartFile(fresh.db(), *chart, file)); },
         Entry("nurse1", "导出体温单数据", QStringLiteral("文件 ") + file)},
        {"a day after the export", [&] { ASSERT_TRUE(Save(March9, "d").stored); },
         Entry("nurse1", "保存体温数据", "2015-03-09 录入")},
        {"the exported file imported over it, which takes that day away",
         [&] {
             QString error;
             ASSERT_TRUE(ImportChartFile(fresh.db(), *chart, file, &error)) << error.toStdString();
         },
         Entry("nurse1", "导入体温单数据", QStringLiteral("文件 %1，1天有变化").arg(file))},
        {"the chart cleared", [&] { ASSERT_TRUE(chart->ClearChart()); },
         Entry("nurse1", "清除体温单数据", "2天有变化")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only entries after the count taken before the change are compared, so exactly one new
        // entry, with this text, must appear.
        const QStringList before = AuditRecords(fresh.db());
        c.change();
        EXPECT_EQ(AuditRecords(fresh.db()).mid(before.size()), QStringList{c.entry});
    }
}

TEST_P(ChartAuditTest, AChangeNotStoredLeavesNoEntry)
{
    // One stored day sets a baseline of exactly one entry; every case below must leave the list
    // equal to it.
    ASSERT_TRUE(Save(March7, "a").stored);
    const QStringList audited = AuditRecords(fresh.db());
    ASSERT_EQ(audited.size(), 1);
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a day that changed after it was seen",
         [&] {
             std::optional<DayConflict> conflict;
             // A default DayMark is passed for a day that is stored, and a conflict is expected
             // instead of a save.
             EXPECT_FALSE(SaveSeenDay(fresh.db(), *chart, SampleDay(March7, "x", 0),
                                      QStringLiteral("nurse2"), DayMark{}, conflict)
                              .stored);
             EXPECT_TRUE(conflict.has_value());
         }},
        {"a file that is no chart",
         [&] { EXPECT_FALSE(ImportChartFile(fresh.db(), *chart, fresh.dir() + "/missing.QDB")); }},
        {"a stored chart that cannot be read",
         [&] {
             // Unreadable text in the chart row must make the next save refused.
             Store(patient, "<Root>");
             EXPECT_TRUE(Save(March8, "b").refused);
         }},
        {"a patient deleted meanwhile",
         [&] {
             // The patient row is deleted; this is the last case, so no later case depends on the
             // patient.
             ASSERT_TRUE(fresh.db().Exec(
                 QStringLiteral("delete from tblInPatientInfo where ContentID='%1'").arg(patient)));
             EXPECT_TRUE(Save(March8, "b").patientGone);
             EXPECT_FALSE(chart->ClearChart());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The whole list is compared, not just its tail, so a lost entry would fail as well.
        EXPECT_EQ(AuditRecords(fresh.db()), audited);
    }
}

// The entry belongs to the change: a database that refuses it stores neither
// the day nor its history.
TEST_P(ChartAuditTest, ADayWhoseEntryCannotBeWrittenIsNotStored)
{
    // Writing the audit entry is made to fail. The save must then fail with a reason and leave no
    // day in memory and no history row.
    test::RefuseAuditEntries(fresh.db());
    const ChartStoreResult result = Save(March7, "a");
    EXPECT_FALSE(result.stored);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_TRUE(chart->Days().empty());
    ChartHistoryEntryVec history;
    ASSERT_TRUE(ReadChartHistory(fresh.db(), {{patient}, {}, {}}, history));
    EXPECT_TRUE(history.empty());
    // Reloading from the database shows that nothing was stored, not merely that nothing stayed in
    // memory.
    ASSERT_TRUE(chart->LoadChart());
    EXPECT_TRUE(chart->Days().empty());
}

// Runs once for each engine AllEngines yields.
INSTANTIATE_TEST_SUITE_P(Engines, ChartAuditTest, test::AllEngines(), test::EngineName);

} // namespace
