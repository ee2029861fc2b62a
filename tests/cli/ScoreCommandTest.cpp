/*
 * Builds a ward home with one patient, H1, stores one day of readings through the program's store,
 * and then runs the score command, which prints one tab-separated line per slot: date, hour,
 * method, score, band, missing items and the points for each item. A score of "-" with an empty
 * band means items were missing. The method comes from --method or else from the system parameter,
 * which can also turn scoring off. Failures exit 1 with "kelvaro: score: " and the reason on
 * stderr.
 */
#include "support/WardHome.h"

namespace kelvaro
{
namespace
{

using test::Outcome;

const QString Date = QStringLiteral("2026-03-10");

// Scores asked for as a ward board's script asks, of a patient whose day the
// test stores through the program's own store.
class ScoreCommandTest : public test::WardHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeWardHome({QStringLiteral("内科")}));
        ASSERT_NO_FATAL_FAILURE(Register(QStringLiteral("H1"), QStringLiteral("内科"),
                                         QStringLiteral("1"), QDate(2026, 3, 1),
                                         QStringLiteral("70")));
        // 06:00 complete and calm; 14:00 breathing fast on oxygen, no
        // consciousness recorded; 22:00 only a pain score.
        TemperatureData day;
        day.Date = Date;
        // Fills reading index i; the expected lines show index 1 as the 6:00 slot, index 3 as
        // 14:00 and index 5 as 22:00.
        const auto slot = [&](size_t i, const char* yb, const char* mb, const char* hx,
                              const char* spo2, const char* xyl, const char* ys) {
            day.YB[i] = yb;
            day.MB[i] = mb;
            day.HX[i] = hx;
            day.SPO2[i] = spo2;
            day.XYL[i] = xyl;
            day.YS[i] = QString::fromUtf8(ys);
        };
        slot(1, "36.8", "72", "14", "97", "", "清醒");
        slot(3, "38.6", "112", "26", "93", "2", "");
        // A pain score alone is enough for the 22:00 slot to be printed.
        day.TT[5] = "4";
        // The expected lines count 125 for slots 2 and 6 and 95 for slots 14 and 22, which is why
        // systolic scores 0 in the morning and 1 later.
        day.XY1 = "125/80";
        day.XY2 = "95/60";
        ASSERT_NO_FATAL_FAILURE(StoreDay(QStringLiteral("H1"), day));
    }

    Outcome Score(const QStringList& args)
    {
        return Type(QStringList{"--home", "h", "score", "--serial", "H1"} + args);
    }
};

TEST_F(ScoreCommandTest, OneLinePerSlotHoldingValues)
{
    const struct {
        QStringList args;
        // Unrequested slots holding nothing (2, 10, 18) are left out. A date with no readings
        // prints nothing and still exits 0.
        const char* lines;
    } cases[] = {
        {{"--date", Date},
         "2026-03-10\t6\tMEWS\t0\t常规\t\t收缩压=0 心率=0 呼吸=0 体温=0 意识=0\n"
         "2026-03-10\t14\tMEWS\t-\t\t意识\t收缩压=1 心率=2 呼吸=2 体温=2\n"
         "2026-03-10\t22\tMEWS\t-\t\t心率、呼吸、体温、意识\t收缩压=1\n"},
        {{"--date", Date, "--slot", "6", "--method", "NEWS2"},
         "2026-03-10\t6\tNEWS2\t0\t低危\t\t呼吸=0 血氧=0 吸氧=0 收缩压=0 脉搏=0 意识=0 "
         "体温=0\n"},
        {{"--date", Date, "--slot", "14", "--method", "NEWS2"},
         "2026-03-10\t14\tNEWS2\t-\t\t意识\t呼吸=3 血氧=2 吸氧=2 收缩压=2 脉搏=2 体温=1\n"},
        // A slot asked for is printed even when it holds nothing.
        {{"--date", Date, "--slot", "2"},
         "2026-03-10\t2\tMEWS\t-\t\t心率、呼吸、体温、意识\t收缩压=0\n"},
        {{"--date", "2026-03-11"}, ""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Score(c.args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome;
        EXPECT_EQ(outcome.out, QString::fromUtf8(c.lines)) << c.args.join(u' ').toStdString();
        EXPECT_EQ(outcome.err, QString()) << outcome;
    }
}

TEST_F(ScoreCommandTest, TheParameterChoosesTheMethod)
{
    // The parameter decides the method only when --method is absent: NEWS2 switches the default,
    // 不使用 makes score refuse, and an explicit --method still works.
    ASSERT_TRUE(db.Exec("update tblSystemConfig set ItemValue='NEWS2' where "
                        "ItemName='预警评分方法'"));
    const Outcome news2 = Score({"--date", Date, "--slot", "6"});
    EXPECT_EQ(news2.exitCode, 0) << news2;
    EXPECT_TRUE(news2.out.startsWith(QStringLiteral("2026-03-10\t6\tNEWS2\t0\t低危"))) << news2;
    ASSERT_TRUE(db.Exec("update tblSystemConfig set ItemValue='不使用' where "
                        "ItemName='预警评分方法'"));
    const Outcome unused = Score({"--date", Date});
    EXPECT_EQ(unused.exitCode, 1) << unused;
    EXPECT_TRUE(unused.err.startsWith(QStringLiteral("kelvaro: score: 预警评分方法设为不使用")))
        << unused;
    EXPECT_EQ(Score({"--date", Date, "--slot", "6", "--method", "MEWS"}).exitCode, 0);
}

TEST_F(ScoreCommandTest, WrongRequestsExitOneWithTheReason)
{
    // The cases are: an unknown serial, no --serial, a date that does not exist, an hour that is
    // not one of the chart's slots, a method name that is not accepted, and the parameter's off
    // value given as --method.
    const struct {
        QStringList args;
        const char* reason;
    } cases[] = {
        {{"--home", "h", "score", "--serial", "H9"}, "没有"},
        {{"--home", "h", "score"}, "缺少 --serial"},
        {{"--home", "h", "score", "--serial", "H1", "--date", "2026-02-30"},
         "--date 须为 yyyy-MM-dd 格式的日期，而不是 2026-02-30"},
        {{"--home", "h", "score", "--serial", "H1", "--slot", "13"},
         "--slot 13 不是体温单的时间点（2, 6, 10, 14, 18, 22）"},
        {{"--home", "h", "score", "--serial", "H1", "--method", "NEWS"},
         "--method 应为 MEWS 或 NEWS2，而不是 NEWS"},
        {{"--home", "h", "score", "--serial", "H1", "--method", "不使用"},
         "--method 应为 MEWS 或 NEWS2"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Type(c.args);
        EXPECT_EQ(outcome.exitCode, 1) << outcome;
        EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("kelvaro: score: ") +
                                           QString::fromUtf8(c.reason)))
            << outcome;
        // A refused request prints nothing on stdout.
        EXPECT_EQ(outcome.out, QString()) << outcome;
    }
}

} // namespace
} // namespace kelvaro
