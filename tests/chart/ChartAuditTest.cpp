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
using kelvaro::test::ChartTest;
using kelvaro::test::SampleDay;

namespace
{

const QString March7 = QStringLiteral("2015-03-07");
const QString March8 = QStringLiteral("2015-03-08");
const QString March9 = QStringLiteral("2015-03-09");

class ChartAuditTest : public ChartTest
{
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        chart = Open(fresh.db(), patient);
        ASSERT_TRUE(chart->LoadChart());
    }

    ChartStoreResult Save(const QString& date, const QString& nurse,
                          ChartChangeKind kind = ChartChangeKind::Entry)
    {
        return SaveDay(fresh.db(), *chart, SampleDay(date, nurse, 0), nurse,
                       QDateTime::currentDateTime(), kind);
    }

    // An entry of the patient's, as AuditRecords shows it.
    QString Entry(const char* user, const char* operation, const QString& detail) const
    {
        return QStringList{QString::fromUtf8(user), QString::fromUtf8(operation), patient,
                           QStringLiteral("A100"), detail}
            .join(u'|');
    }

    std::unique_ptr<_TemperatureData> chart;
};

TEST_P(ChartAuditTest, EachStoredChangeIsOneEntryUnderItsOperator)
{
    const QString file = fresh.dir() + QStringLiteral("/A100.QDB");
    const struct {
        const char* what;
        std::function<void()> change;
        QString entry;
    } cases[] = {
        {"a new day from the entry dialog", [&] { ASSERT_TRUE(Save(March7, "nurse1").stored); },
         Entry("nurse1", "保存体温数据", "2015-03-07 录入")},
        {"the day saved again by another nurse",
         [&] { ASSERT_TRUE(Save(March7, "nurse2").stored); },
         Entry("nurse2", "保存体温数据", "2015-03-07 修改")},
        {"the ward round's new day",
         [&] { ASSERT_TRUE(Save(March8, "nurse3", ChartChangeKind::WardRound).stored); },
         Entry("nurse3", "保存体温数据", "2015-03-08 批量录入")},
        {"the chart exported", [&] { ASSERT_TRUE(ExportChartFile(fresh.db(), *chart, file)); },
         Entry("nurse1", "导出体温单数据", QStringLiteral("文件 ") + file)},
        {"a day after the export", [&] { ASSERT_TRUE(Save(March9, "nurse1").stored); },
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
        const QStringList before = AuditRecords(fresh.db());
        c.change();
        EXPECT_EQ(AuditRecords(fresh.db()).mid(before.size()), QStringList{c.entry});
    }
}

TEST_P(ChartAuditTest, AChangeNotStoredLeavesNoEntry)
{
    ASSERT_TRUE(Save(March7, "nurse1").stored);
    const QStringList audited = AuditRecords(fresh.db());
    ASSERT_EQ(audited.size(), 1);
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a day that changed after it was seen",
         [&] {
             std::optional<DayConflict> conflict;
             EXPECT_FALSE(SaveSeenDay(fresh.db(), *chart, SampleDay(March7, "x", 0),
                                      QStringLiteral("nurse2"), DayMark{}, conflict)
                              .stored);
             EXPECT_TRUE(conflict.has_value());
         }},
        {"a file that is no chart",
         [&] {
             EXPECT_FALSE(ImportChartFile(fresh.db(), *chart, fresh.dir() + "/missing.QDB"));
         }},
        {"a stored chart that cannot be read",
         [&] {
             Store(patient, "<Root>");
             EXPECT_TRUE(Save(March8, "nurse1").refused);
         }},
        {"a patient deleted meanwhile",
         [&] {
             ASSERT_TRUE(fresh.db().Exec(
                 QStringLiteral("delete from tblInPatientInfo where ContentID='%1'").arg(patient)));
             EXPECT_TRUE(Save(March8, "nurse1").patientGone);
             EXPECT_FALSE(chart->ClearChart());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(AuditRecords(fresh.db()), audited);
    }
}

// The entry belongs to the change: a database that refuses it stores neither
// the day nor its history.
TEST_P(ChartAuditTest, ADayWhoseEntryCannotBeWrittenIsNotStored)
{
    test::RefuseAuditEntries(fresh.db());
    const ChartStoreResult result = Save(March7, "nurse1");
    EXPECT_FALSE(result.stored);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_TRUE(chart->Days().empty());
    ChartHistoryEntryVec history;
    ASSERT_TRUE(ReadChartHistory(fresh.db(), {{patient}, {}, {}}, history));
    EXPECT_TRUE(history.empty());
    ASSERT_TRUE(chart->LoadChart());
    EXPECT_TRUE(chart->Days().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ChartAuditTest, test::AllEngines(), test::EngineName);

} // namespace
