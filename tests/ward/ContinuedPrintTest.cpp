/*
 * Tests which chart pages are offered for continued printing. A patient admitted on March 1 gets
 * days recorded through SaveDay. Continue reads the pages already recorded as printed and asks
 * PagesToContinue which pages hold unprinted days and which printed page has changed since.
 * RecordPrintedPages then marks the step's pages as printed by nurse1. Pages are weeks of the stay
 * counted from admission, so page 1 runs from March 1 to 7 and page 3 holds March 15.
 */
#include "db/Engines.h"

#include "chart/ContinuedPrint.h"
#include "chart/DaySave.h"
#include "chart/_temperaturedata.h"
#include "common/ProgramHome.h"
#include "ward/WardService.h"

namespace kelvaro
{
namespace
{

const QDate March1(2015, 3, 1);

// A chart of a stay from March 1, printed page by page as it grows.
class ContinuedPrintTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        KELVARO_FRESH_DATABASE_OR_SKIP(fresh, GetParam(), test::FreshDatabase::Contents::Schema);
        ASSERT_TRUE(EnterProgramHome(fresh.dir()));
        QString error;
        ASSERT_TRUE(
            ward.Register({QStringLiteral("C1"), QStringLiteral("张三"), QStringLiteral("男"),
                           QStringLiteral("45"), QStringLiteral("岁"), QStringLiteral("内科"),
                           QStringLiteral("1"), QDateTime(March1, QTime(8, 0))},
                          id, &error))
            << error.toStdString();
        ASSERT_TRUE(ward.OpenPatientChart(chart, id));
    }

    // Saves one day per date, where day 1 is March 1; for example, Record(8, 10) writes March 8 to
    // 10.
    void Record(int fromDay, int toDay, const char* temperature = "37.0")
    {
        for (int day = fromDay; day <= toDay; ++day) {
            TemperatureData data;
            data.Date = March1.addDays(day - 1).toString(QStringLiteral("yyyy-MM-dd"));
            data.YB[3] = QString::fromLatin1(temperature);
            ASSERT_TRUE(SaveDay(fresh.db(), chart, data, QStringLiteral("nurse1")).stored);
        }
    }

    ContinuedPages Continue()
    {
        std::map<int, PrintedPage> printed;
        EXPECT_TRUE(ReadPrintedPages(fresh.db(), id, printed));
        return PagesToContinue(chart, printed);
    }

    test::FreshDatabase fresh;
    WardService ward{fresh.db(), QStringLiteral("nurse1")};
    _TemperatureData chart{&fresh.db()};
    QString id;
};

// Three weeks: each printed as it fills; a printed page changed afterwards
// is offered again, once, and only it.
TEST_P(ContinuedPrintTest, AcrossThreeWeeksWithAPageChangedAfterPrinting)
{
    const struct {
        const char* what;
        std::function<void()> before;
        std::vector<int> unprinted;
        // At most one changed page is reported.
        std::optional<int> changed;
        std::vector<int> print;
    } steps[] = {
        {"the first week", [&] { Record(1, 7); }, {1}, std::nullopt, {1}},
        {"into the second", [&] { Record(8, 10); }, {2}, std::nullopt, {2}},
        {"all printed", [] {}, {}, std::nullopt, {}},
        {"the second changed, the third begun",
         [&] {
             // A new value on March 10 changes page 2, which is already printed, and March 15
             // opens page 3. Both are printed in this step, so the last step finds nothing.
             Record(10, 10, "38.5");
             Record(15, 15);
         },
         {3},
         2,
         {2, 3}},
        {"all printed again", [] {}, {}, std::nullopt, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        const ContinuedPages pages = Continue();
        EXPECT_EQ(pages.unprinted, step.unprinted);
        EXPECT_EQ(pages.changed, step.changed);
        // The step's pages are recorded even if its expectations failed, so later steps start from
        // the planned state.
        RecordPrintedPages(fresh.db(), chart, step.print, QStringLiteral("nurse1"));
    }
    std::map<int, PrintedPage> printed;
    ASSERT_TRUE(ReadPrintedPages(fresh.db(), id, printed));
    ASSERT_EQ(printed.size(), 3u);
    // lastDay is the last recorded day on the page when it was printed: page 2 runs from March 8
    // to 14, but the 10th was the last day recorded.
    EXPECT_EQ(printed[2].lastDay, QStringLiteral("2015-03-10"));
    EXPECT_EQ(printed[3].lastDay, QStringLiteral("2015-03-15"));
    EXPECT_EQ(printed[3].printedBy, QStringLiteral("nurse1"));
    EXPECT_EQ(ReprintQuestion(3), QStringLiteral("第3周已打印，之后又有修改，是否重新打印?"));
    // Consecutive weeks are joined as a range; others are listed with the Chinese enumeration
    // comma.
    EXPECT_EQ(PrintedWeeksText({1, 2, 3}), QStringLiteral("第1至3周"));
    EXPECT_EQ(PrintedWeeksText({1, 3}), QStringLiteral("第1、3周"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ContinuedPrintTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
