// The chart's history as the store writes it: every way a stored chart day
// changes leaves one row per changed day, in the change's own transaction.
#include "ChartFixture.h"

#include "chart/ChartFile.h"
#include "chart/DaySave.h"
#include "chart/HistoryLines.h"
#include "db/ChartHistory.h"
#include "model/ChartDocument.h"
#include "model/DayGroup.h"

#include <QFile>

using namespace kelvaro;
using kelvaro::test::OpenChartTest;
using kelvaro::test::SampleDay;

namespace
{

class HistoryTest : public OpenChartTest
{
protected:
    // Imports a file of the patient's chart holding `days`.
    void Import(const TemperatureDataMap& days)
    {
        const QString path = fresh.dir() + QStringLiteral("/import.QDB");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DocumentWriter(patient, chart->SerialNumber, days));
        file.close();
        QString error;
        ASSERT_TRUE(ImportChartFile(fresh.db(), *chart, path, &error)) << error.toStdString();
    }

    // "action date before/after" of each row, newest first: "-" for no day.
    QStringList Rows(const QStringList& patients = {})
    {
        ChartHistoryEntryVec entries;
        QString error;
        EXPECT_TRUE(ReadChartHistory(fresh.db(),
                                     {patients.isEmpty() ? QStringList{patient} : patients, {}, {}},
                                     entries, &error))
            << error.toStdString();
        QStringList rows;
        for (const ChartHistoryEntry& entry : entries)
            rows << QStringLiteral("%1 %2 %3/%4")
                        .arg(entry.Action, entry.ChartDate, Memo(entry.DayBefore),
                             Memo(entry.DayAfter));
        return rows;
    }

    // The first slot's memo of a kept day, "-" for no day.
    static QString Memo(const QByteArray& group)
    {
        TemperatureData day;
        return ReadDayGroup(group, day) ? day.Memo[0] : QStringLiteral("-");
    }
};

TEST_P(HistoryTest, EveryChangeOfAStoredDayLeavesOneRowPerChangedDay)
{
    const struct {
        const char* what;
        std::function<void()> change;
        QStringList added; // the new rows, newest first
    } cases[] = {
        {"a new day from the entry dialog",
         [&] { ASSERT_TRUE(Save(March7, "a").stored); },
         {"录入 2015-03-07 -/a"}},
        {"the day saved again",
         [&] { ASSERT_TRUE(Save(March7, "b").stored); },
         {"修改 2015-03-07 a/b"}},
        {"the ward round",
         [&] { ASSERT_TRUE(Save(March7, "c", ChartChangeKind::WardRound).stored); },
         {"批量录入 2015-03-07 b/c"}},
        {"the ward round's new day",
         [&] { ASSERT_TRUE(Save(March8, "d", ChartChangeKind::WardRound).stored); },
         {"批量录入 2015-03-08 -/d"}},
        {"an import changing, keeping, removing and adding days",
         [&] {
             TemperatureDataMap days = chart->Days();
             days[March7].Memo[0] = QStringLiteral("e");
             days.erase(March8);
             days[March9] = SampleDay(March9, QStringLiteral("f"));
             Import(days);
         },
         {"导入 2015-03-09 -/f", "导入 2015-03-07 c/e", "导入 2015-03-08 d/-"}},
        {"an import of the same days", [&] { Import(chart->Days()); }, {}},
        {"a clearing",
         [&] { ASSERT_TRUE(chart->ClearChart()); },
         {"清除 2015-03-09 f/-", "清除 2015-03-07 e/-"}},
        {"a clearing of an empty chart", [&] { ASSERT_TRUE(chart->ClearChart()); }, {}},
    };
    QStringList expected;
    for (const auto& [what, change, added] : cases) {
        SCOPED_TRACE(what);
        change();
        // Rows of one change share its second: they come in date order, reversed.
        expected = added + expected;
        QStringList rows = Rows();
        EXPECT_EQ(rows.size(), expected.size());
        rows.sort();
        QStringList sorted = expected;
        sorted.sort();
        EXPECT_EQ(rows, sorted);
    }
}

// The history cannot be bypassed: a change whose rows cannot be written is
// not stored either.
TEST_P(HistoryTest, AChangeWhoseHistoryCannotBeWrittenIsNotStored)
{
    ASSERT_TRUE(Save(March7, "a").stored);
    const QByteArray stored = ChartRows(patient).front().bytes("BodyTempData");
    ASSERT_TRUE(fresh.db().Exec(QStringLiteral("drop table tblChartHistory")));
    ASSERT_TRUE(fresh.db().Exec(QStringLiteral("create table tblChartHistory (Other integer)")));
    EXPECT_FALSE(Save(March7, "b").stored);
    EXPECT_FALSE(chart->ClearChart());
    EXPECT_EQ(ChartRows(patient).front().bytes("BodyTempData"), stored);
}

// A chart stored under the patient's former admission number is carried over
// by the next save: each of its days says so, and the old number finds him.
TEST_P(HistoryTest, AChartCarriedOverToANewAdmissionNumberSaysSoForEachDay)
{
    ASSERT_TRUE(Save(March7, "a").stored);
    ASSERT_TRUE(Save(March8, "b").stored);
    ASSERT_TRUE(fresh.db().Exec(
        QStringLiteral("update tblInPatientInfo set SerialNumber='B200' where ContentID='%1'")
            .arg(patient)));
    chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    ASSERT_TRUE(Save(March8, "c").stored);

    EXPECT_EQ(Rows().mid(0, 2), QStringList({"修改 2015-03-08 b/c", "住院号变更 2015-03-07 a/a"}));
    HistoryLineVec lines;
    ASSERT_TRUE(ReadHistoryLines(fresh.db(), {{patient}, March7, March7}, 2, lines));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().item, QStringLiteral("住院号"));
    EXPECT_EQ(lines.front().before, QStringLiteral("A100"));
    EXPECT_EQ(lines.front().after, QStringLiteral("B200"));
    QStringList found;
    ASSERT_TRUE(FindHistoryPatients(fresh.db(), QStringLiteral("A100"), found));
    EXPECT_EQ(found, QStringList{patient});
}

// What the dialog and the command list: one line per changed item, a value
// removed or not there before reading "（空）".
TEST_P(HistoryTest, LinesNameEachChangedItemWithBeforeAndAfter)
{
    TemperatureData day = SampleDay(March7, {}, 0);
    ASSERT_TRUE(SaveDay(fresh.db(), *chart, day, QStringLiteral("nurse1")).stored);
    day.YB[3] = QStringLiteral("38.6");
    day.XY1.clear();
    ASSERT_TRUE(SaveDay(fresh.db(), *chart, day, QStringLiteral("nurse2")).stored);

    HistoryLineVec lines;
    QString error;
    ASSERT_TRUE(ReadHistoryLines(fresh.db(), {{patient}, March7, March7}, 2, lines, &error))
        << error.toStdString();
    QStringList changed;
    for (const HistoryLine& line : lines) {
        if (line.action == QStringLiteral("修改"))
            changed << line.operatorName + u' ' + line.item + u' ' + line.before + u'>' +
                           line.after;
    }
    EXPECT_EQ(changed,
              QStringList({"nurse2 14点 腋表 37.3>38.6", "nurse2 上午血压 120/80>（空）"}));
    const auto entered = std::count_if(lines.begin(), lines.end(), [](const HistoryLine& line) {
        return line.action == QStringLiteral("录入") && line.before == QStringLiteral("（空）");
    });
    EXPECT_GT(entered, 10);
}

INSTANTIATE_TEST_SUITE_P(Engines, HistoryTest, test::AllEngines(), test::EngineName);

} // namespace
