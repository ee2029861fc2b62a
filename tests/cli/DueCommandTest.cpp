/*
 * Tests the due command, which prints, for one section, the patients to be measured in a chart
 * slot. Each output line holds bed, serial, name, the reason and whether the slot is already
 * recorded, separated by tabs. The fixture builds a ward home with two sections. Admit registers a
 * patient relative to a fixed day and can store one 14:00 temperature, and Due adds the section
 * option to whatever else a test passes. The tests cover the list for given slots, the default of
 * the current slot, and requests refused with exit code 1.
 */
#include "support/WardHome.h"

#include "chart/DueRules.h"

namespace kelvaro
{
namespace
{

using test::Outcome;

// A fixed day keeps admissions and --date stable from run to run; only the test that passes no
// date depends on the clock.
const QDate day(2026, 3, 10);

// Who is due, asked as a ward board's script asks, of a home whose ward the
// test fills through the program's own store.
class DueCommandTest : public test::WardHomeTest
{
protected:
    void SetUp() override
    {
        // A second section exists so that a patient in it can show the listing is limited to the
        // section asked for.
        ASSERT_NO_FATAL_FAILURE(MakeWardHome({QStringLiteral("内科"), QStringLiteral("外科")}));
    }

    // A patient admitted `daysAgo` days before the round's day, with his
    // temperature `value` at 14:00 `valueDaysAgo` days before it.
    void Admit(const QString& serial, const QString& bed, int daysAgo, const QString& value = {},
               int valueDaysAgo = 0, const QString& section = QStringLiteral("内科"))
    {
        // Admission is daysAgo days before the fixed day, so 0 means admitted on that day.
        ASSERT_NO_FATAL_FAILURE(Register(serial, section, bed, day.addDays(-daysAgo)));
        if (value.isEmpty())
            return;
        TemperatureData typed;
        typed.Date = day.addDays(-valueDaysAgo).toString(QStringLiteral("yyyy-MM-dd"));
        // With the chart starting at 2, the slots are 2, 6, 10, 14, 18, 22, so index 3 is 14:00.
        typed.YB[3] = value;
        ASSERT_NO_FATAL_FAILURE(StoreDay(serial, typed));
    }

    Outcome Due(const QStringList& args)
    {
        return Type(QStringList{"--home", "h", "due", "--section", "内科"} + args);
    }
};

TEST_F(DueCommandTest, ListsTheDuePatientsOfASlotInBedOrder)
{
    // Beds are given out of order: the expected output goes 2, 3, 5, 10, with 10 after 5, so the
    // sort is by bed number, not by text.
    Admit("H1", "10", 20, "37.8", 2);   // fever two days ago
    Admit("H2", "2", 0);                // admitted on the day
    Admit("H3", "3", 30, "36.5", 0);    // routine, 14:00 already measured
    Admit("H4", "1", 1, "39.2", 1);     // high fever yesterday
    Admit("H5", "4", 2, {}, 0, "外科"); // another section
    // H4 and H6 get the same fever and admission, but only H6 appears in the lists, so status 2
    // alone keeps H4 out.
    ASSERT_TRUE(db.Exec("update tblInPatientInfo set CurrentStatus=2 where SerialNumber='H4'"));
    Admit("H6", "5", 1, "39.2", 1);
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    // At 14:00 all four in-hospital patients of 内科 are due, and H3 shows as recorded because of
    // its 14:00 value. At 10:00 the routine H3 drops out, and at 22:00 only the high fever H6
    // remains.
    const struct {
        const char* slot;
        const char* lines;
    } cases[] = {
        {"14", "2\tH2\t病人H2\t新入院\t未录\n3\tH3\t病人H3\t常规\t已录\n"
               "5\tH6\t病人H6\t高热\t未录\n10\tH1\t病人H1\t发热\t未录\n"},
        {"10",
         "2\tH2\t病人H2\t新入院\t未录\n5\tH6\t病人H6\t高热\t未录\n10\tH1\t病人H1\t发热\t未录\n"},
        {"22", "5\tH6\t病人H6\t高热\t未录\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Due({"--date", date, "--slot", c.slot});
        EXPECT_EQ(outcome.exitCode, 0) << outcome;
        EXPECT_EQ(outcome.out, QString::fromUtf8(c.lines)) << "slot " << c.slot;
        // A correct request writes nothing to stderr.
        EXPECT_EQ(outcome.err, QString());
    }
}

TEST_F(DueCommandTest, WithoutDateAndSlotItIsTheSlotOfNow)
{
    // The slot is read before and after the command; if they differ, the command may have used
    // either slot, and the test is skipped.
    const ChartSlot before = SlotHolding(2, QDateTime::currentDateTime());
    // Admitting at midnight of the slot's day makes H1 a new admission on the day the command
    // uses.
    ASSERT_TRUE(InsertPatient(
        db, "ID1",
        {"H1", "病人H1", "男", "40", "岁", "内科", "1", QDateTime(before.day, QTime(0, 0))}));
    // Passing no --date and no --slot makes the command use the current time.
    const Outcome outcome = Due({});
    const ChartSlot after = SlotHolding(2, QDateTime::currentDateTime());
    EXPECT_EQ(outcome.exitCode, 0) << outcome;
    // Skipping instead of failing avoids a false failure when the test runs across a slot
    // boundary.
    if (before.day != after.day || before.slot != after.slot)
        GTEST_SKIP() << "the slot changed while the command ran";
    // A new admission is due four times a day: 06:00, 10:00, 14:00, 18:00.
    EXPECT_EQ(outcome.out, DueInSlot(4, 2, before.slot)
                               ? QStringLiteral("1\tH1\t病人H1\t新入院\t未录\n")
                               : QString());
}

TEST_F(DueCommandTest, WrongRequestsExitOneWithTheReason)
{
    Admit("H1", "1", 0);
    // Every refusal must exit 1, begin its stderr with "kelvaro: due: " and the reason, and print
    // nothing to stdout; the last case names a home that does not exist.
    const struct {
        QStringList args;
        const char* reason;
    } cases[] = {
        {{"--home", "h", "due", "--section", "儿科"}, "没有名为 儿科 的科室"},
        {{"--home", "h", "due"}, "缺少 --section"},
        {{"--home", "h", "due", "--section", "内科", "--slot", "13"},
         "--slot 13 不是体温单的时间点（2, 6, 10, 14, 18, 22）"},
        {{"--home", "h", "due", "--section", "内科", "--slot", "24"},
         "--slot 24 不是体温单的时间点"},
        {{"--home", "h", "due", "--section", "内科", "--slot", "x"}, "--slot x 不是体温单的时间点"},
        {{"--home", "h", "due", "--section", "内科", "--date", "2026-02-30"},
         "--date 须为 yyyy-MM-dd 格式的日期，而不是 2026-02-30"},
        {{"--home", "h", "due", "--section", "内科", "--ward", "1"}, "无法识别的参数 --ward"},
        {{"--home", "nohome", "due", "--section", "内科"}, "连接数据库失败"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Type(c.args);
        EXPECT_EQ(outcome.exitCode, 1) << outcome;
        EXPECT_TRUE(
            outcome.err.startsWith(QStringLiteral("kelvaro: due: ") + QString::fromUtf8(c.reason)))
            << outcome;
        EXPECT_EQ(outcome.out, QString()) << outcome;
    }
    // Another start hour has other slots.
    ASSERT_TRUE(
        db.Exec("update tblSystemConfig set ItemValue='4' where ItemName='体温单起始时间'"));
    EXPECT_EQ(Due({"--slot", "14"}).exitCode, 1);
    const Outcome midnight = Due({"--slot", "24"});
    EXPECT_EQ(midnight.exitCode, 0) << midnight;
}

} // namespace
} // namespace kelvaro
