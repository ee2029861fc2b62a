/*
 * Checks that saving a day with the mark it had when seen is refused if the stored day changed
 * since. Two connections to one fresh database act as two workstations: mine on fresh.db() as
 * nurse1, and theirs as nurse2 on a second Database opened with the same settings. Each case
 * clears the chart, may store the day from theirs, and takes mine's DayMark for it. Theirs then
 * acts, and mine saves with that mark. A conflict must write nothing and report the stored day
 * with its current mark.
 */
#include "ChartFixture.h"

#include "chart/DaySave.h"
#include "model/ChartDocument.h"

#include <functional>

using namespace kelvaro;
using kelvaro::test::ChartTest;
using kelvaro::test::SampleDay;

namespace
{

const QString day = QStringLiteral("2015-03-07");
const QString nextDay = QStringLiteral("2015-03-08");

// Two workstations on one chart: this one has seen the day as it was after
// `before`; the other one then did `meanwhile`.
class DayConflictTest : public ChartTest
{
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // second must be open before theirs is created on it.
        ASSERT_TRUE(second.Open(fresh.settings()));
        mine = Open(fresh.db(), patient);
        theirs = Open(second, patient);
        theirs->Operator = QStringLiteral("nurse2");
        ASSERT_TRUE(mine->LoadChart());
    }

    ChartStoreResult SaveTheirs(const QString& date, const QString& memo)
    {
        // theirs reloads before each save, so it writes against what is stored now.
        EXPECT_TRUE(theirs->LoadChart());
        return SaveDay(second, *theirs, Typed(date, memo), QStringLiteral("nurse2"));
    }
    ChartStoreResult SaveMine(const DayMark& seen, std::optional<DayConflict>& conflict)
    {
        return SaveSeenDay(fresh.db(), *mine, Typed(day, QStringLiteral("mine")),
                           QStringLiteral("nurse1"), seen, conflict);
    }
    static TemperatureData Typed(const QString& date, const QString& memo)
    {
        // Typed days carry no log entries, so any log in the stored day comes from the saves
        // themselves.
        return SampleDay(date, memo, 0);
    }
    TemperatureDataMap StoredDays()
    {
        // A new manager reads from the database, independent of mine's loaded days.
        auto chart = Open(fresh.db(), patient);
        EXPECT_TRUE(chart->LoadChart());
        return chart->Days();
    }

    Database second;
    std::unique_ptr<_TemperatureData> mine, theirs;
};

TEST_P(DayConflictTest, ADayChangedSinceItWasSeenIsNotOverwritten)
{
    const struct {
        const char* what;
        bool dayBefore; // the day had a record when it was seen
        std::function<void()> meanwhile;
        bool conflict;
        bool recorded; // the stored day has a record at the save
    } cases[] = {
        {"nothing", true, [] {}, false, true},
        {"another day saved", true, [&] { SaveTheirs(nextDay, {}); }, false, true},
        {"the day saved again", true, [&] { SaveTheirs(day, QStringLiteral("theirs")); }, true,
         true},
        {"the day made", false, [&] { SaveTheirs(day, QStringLiteral("theirs")); }, true, true},
        {"the chart cleared", true, [&] { ASSERT_TRUE(theirs->ClearChart()); }, true, false},
    };
    // The cases share one chart; clearing it first makes each start with no stored day.
    for (const auto& [what, dayBefore, meanwhile, expectConflict, recorded] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(mine->ClearChart());
        if (dayBefore) {
            ASSERT_TRUE(SaveTheirs(day, QStringLiteral("first")).stored);
        }
        ASSERT_TRUE(mine->LoadChart());
        // The mark is taken from mine's loaded days even when the day is absent, as in the
        // day-made case.
        const DayMark seen = MarkOf(mine->Days(), day);
        meanwhile();
        const TemperatureDataMap storedBefore = StoredDays();

        std::optional<DayConflict> conflict;
        const ChartStoreResult result = SaveMine(seen, conflict);
        EXPECT_EQ(result.stored, !expectConflict);
        ASSERT_EQ(conflict.has_value(), expectConflict);
        // Without a conflict, mine's memo must be what is stored.
        if (!expectConflict) {
            EXPECT_EQ(StoredDays().at(day).Memo[0], QStringLiteral("mine"));
            continue;
        }
        // A conflict is not an error: no reason text, and the error log must be empty at the end.
        EXPECT_TRUE(result.reason.isEmpty());
        EXPECT_EQ(StoredDays(), storedBefore); // nothing written
        EXPECT_EQ(conflict->recorded, recorded);
        EXPECT_EQ(conflict->stored.Date, day);
        // The reported mark equals that of the day as stored now, so passing it back lets the next
        // save through, as the second test does.
        EXPECT_EQ(conflict->mark, MarkOf(storedBefore, day));
        if (recorded) {
            EXPECT_EQ(conflict->stored, storedBefore.at(day));
            // The mark's last entry must name nurse2, who saved last.
            EXPECT_EQ(conflict->mark.last.Operator, QStringLiteral("nurse2"));
        }
    }
    EXPECT_TRUE(LogLines().isEmpty()); // a conflict is no failure
}

// Keeping one's own values saves them over the stored day, still checked:
// its log keeps the other's entry and gains one more.
TEST_P(DayConflictTest, KeepingMineSavesAgainstWhatIsStoredNow)
{
    ASSERT_TRUE(SaveTheirs(day, QStringLiteral("first")).stored);
    ASSERT_TRUE(mine->LoadChart());
    const DayMark seen = MarkOf(mine->Days(), day);
    ASSERT_TRUE(SaveTheirs(day, QStringLiteral("theirs")).stored);

    std::optional<DayConflict> conflict;
    // The stale mark is refused first; retrying with the mark from the conflict must store and
    // reset conflict.
    ASSERT_FALSE(SaveMine(seen, conflict).stored);
    ASSERT_TRUE(conflict);
    const DayMark stored = conflict->mark;
    ASSERT_TRUE(SaveMine(stored, conflict).stored);
    EXPECT_FALSE(conflict);

    const TemperatureData saved = StoredDays().at(day);
    EXPECT_EQ(saved.Memo[0], QStringLiteral("mine"));
    // Three log entries: entry 1 is from their second save, and entry 2 is mine, with type "2".
    ASSERT_EQ(saved.OperationLog.size(), 3u);
    EXPECT_EQ(saved.OperationLog[1].Operator, QStringLiteral("nurse2"));
    EXPECT_EQ(saved.OperationLog[2].Operator, QStringLiteral("nurse1"));
    EXPECT_EQ(saved.OperationLog[2].Type, QStringLiteral("2"));
    // After the save, mine's in-memory mark matches the stored one, so another save from mine
    // would pass the check.
    EXPECT_EQ(MarkOf(mine->Days(), day), MarkOf(StoredDays(), day));
}

INSTANTIATE_TEST_SUITE_P(Engines, DayConflictTest, kelvaro::test::AllEngines(),
                         kelvaro::test::EngineName);

} // namespace
