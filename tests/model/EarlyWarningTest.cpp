/*
 * Tests ScoreSlot, which scores one slot of a day by MEWS or NEWS2 into points per item, a total,
 * a level and the items it lacks, along with WarningMethodOf and SlotHoldsObservations. CalmDay
 * fills the 14 o'clock slot with values that score 0 by both methods, so ExpectPoints can change
 * one item per case and expect the total to equal that item's points. Band cases stand on both
 * sides of each edge, so a bound moved by one shows up as a failure.
 */
#include "model/EarlyWarning.h"

#include <gtest/gtest.h>

using namespace kelvaro;

namespace
{

// With start hour 2, slot 1 is 6 o'clock (上午血压) and slot 3 is 14 o'clock (下午血压).
constexpr int StartHour = 2;
constexpr int Afternoon = 3;

using SlotItem = SlotTexts TemperatureData::*;

// A slot at 14 o'clock whose every item scores 0 by both methods.
TemperatureData CalmDay()
{
    TemperatureData day;
    const auto i = size_t(Afternoon);
    day.YB[i] = "36.8";
    day.MB[i] = "72";
    day.HX[i] = "14";
    // SPO2 97 scores 0, and with XYL empty the patient counts as on air, 吸氧 0; clearing SPO2 makes
    // both 血氧 and 吸氧 missing.
    day.SPO2[i] = "97";
    day.YS[i] = "清醒";
    day.XY1 = "200/100"; // the morning's: not this slot's
    // Systolic 120 scores 0 by both methods.
    day.XY2 = "120/80";
    return day;
}

// Returns -1 after a non-fatal failure when the score has no such item, so the comparison that
// follows fails as well and shows which case it was.
int PointsOf(const EarlyWarningScore& score, const QString& item)
{
    for (const WarningItemPoints& points : score.points) {
        if (points.item == item)
            return points.points;
    }
    ADD_FAILURE() << "no points for " << qPrintable(item);
    return -1;
}

struct ItemCase {
    SlotItem slotItem; // or nullptr for the afternoon's blood pressure
    // UTF-8 text; ExpectPoints converts it with fromUtf8, since the values include words such as
    // 不升.
    const char* text;
    const char* item;
    int points;
};

void ExpectPoints(WarningMethod method, std::initializer_list<ItemCase> cases)
{
    for (const ItemCase& c : cases) {
        TemperatureData day = CalmDay();
        // The member pointer picks which item's array gets the text at the afternoon slot.
        if (c.slotItem)
            (day.*c.slotItem)[Afternoon] = QString::fromUtf8(c.text);
        else
            day.XY2 = QString::fromUtf8(c.text);
        const EarlyWarningScore score = ScoreSlot(day, Afternoon, StartHour, method);
        EXPECT_TRUE(score.Complete()) << c.text << " " << qPrintable(score.Summary());
        EXPECT_EQ(PointsOf(score, QString::fromUtf8(c.item)), c.points) << c.item << " " << c.text;
        // The other items of CalmDay score 0, so the total is this item's points alone.
        EXPECT_EQ(score.total.value_or(-1), c.points) << c.item << " " << c.text;
    }
}

} // namespace

TEST(EarlyWarning, MewsPointsAtEveryBandEdge)
{
    // The cases set these edges: systolic 70 3, 71 to 80 2, 81 to 100 1, 101 to 199 0, 200 2;
    // heart rate, taken from MB because CalmDay leaves XL empty, 40 2, 41 to 50 1, 51 to 100 0,
    // 101 to 110 1, 111 to 129 2, 130 3; respiration 8 2, 9 to 14 0, 15 to 20 1, 21 to 29 2, 30 3;
    // temperature 34.9 2, 35.0 to 38.4 0, 38.5 2, 不升 2.
    ExpectPoints(WarningMethod::MEWS, {
                                          {nullptr, "70/40", "收缩压", 3},
                                          {nullptr, "71/40", "收缩压", 2},
                                          {nullptr, "80/40", "收缩压", 2},
                                          {nullptr, "81/40", "收缩压", 1},
                                          {nullptr, "100/60", "收缩压", 1},
                                          {nullptr, "101/60", "收缩压", 0},
                                          {nullptr, "199/90", "收缩压", 0},
                                          {nullptr, "200/90", "收缩压", 2},
                                          {&TemperatureData::MB, "40", "心率", 2},
                                          {&TemperatureData::MB, "41", "心率", 1},
                                          {&TemperatureData::MB, "50", "心率", 1},
                                          {&TemperatureData::MB, "51", "心率", 0},
                                          {&TemperatureData::MB, "100", "心率", 0},
                                          {&TemperatureData::MB, "101", "心率", 1},
                                          {&TemperatureData::MB, "110", "心率", 1},
                                          {&TemperatureData::MB, "111", "心率", 2},
                                          {&TemperatureData::MB, "129", "心率", 2},
                                          {&TemperatureData::MB, "130", "心率", 3},
                                          {&TemperatureData::HX, "8", "呼吸", 2},
                                          {&TemperatureData::HX, "9", "呼吸", 0},
                                          {&TemperatureData::HX, "14", "呼吸", 0},
                                          {&TemperatureData::HX, "15", "呼吸", 1},
                                          {&TemperatureData::HX, "20", "呼吸", 1},
                                          {&TemperatureData::HX, "21", "呼吸", 2},
                                          {&TemperatureData::HX, "29", "呼吸", 2},
                                          {&TemperatureData::HX, "30", "呼吸", 3},
                                          {&TemperatureData::YB, "34.9", "体温", 2},
                                          {&TemperatureData::YB, "35.0", "体温", 0},
                                          {&TemperatureData::YB, "38.4", "体温", 0},
                                          {&TemperatureData::YB, "38.5", "体温", 2},
                                          {&TemperatureData::YB, "不升", "体温", 2},
                                          {&TemperatureData::YS, "清醒", "意识", 0},
                                          {&TemperatureData::YS, "新发意识模糊", "意识", 1},
                                          {&TemperatureData::YS, "对声音有反应", "意识", 1},
                                          {&TemperatureData::YS, "对疼痛有反应", "意识", 2},
                                          {&TemperatureData::YS, "无反应", "意识", 3},
                                      });
}

TEST(EarlyWarning, News2PointsAtEveryBandEdge)
{
    // The cases set these edges: respiration 8 3, 9 to 11 1, 12 to 20 0, 21 to 24 2, 25 3;
    // saturation 91 3, 92 to 93 2, 94 to 95 1, 96 0; an oxygen flow above 0, even 0.5, 2; systolic
    // 90 3, 91 to 100 2, 101 to 110 1, 111 to 219 0, 220 3; pulse 40 3, 41 to 50 1, 51 to 90 0, 91
    // to 110 1, 111 to 130 2, 131 3; consciousness other than 清醒 3; temperature 35.0 3, 35.1 to
    // 36.0 1, 36.1 to 38.0 0, 38.1 to 39.0 1, 39.1 2, 不升 3.
    ExpectPoints(WarningMethod::NEWS2, {
                                           {&TemperatureData::HX, "8", "呼吸", 3},
                                           {&TemperatureData::HX, "9", "呼吸", 1},
                                           {&TemperatureData::HX, "11", "呼吸", 1},
                                           {&TemperatureData::HX, "12", "呼吸", 0},
                                           {&TemperatureData::HX, "20", "呼吸", 0},
                                           {&TemperatureData::HX, "21", "呼吸", 2},
                                           {&TemperatureData::HX, "24", "呼吸", 2},
                                           {&TemperatureData::HX, "25", "呼吸", 3},
                                           {&TemperatureData::SPO2, "91", "血氧", 3},
                                           {&TemperatureData::SPO2, "92", "血氧", 2},
                                           {&TemperatureData::SPO2, "93", "血氧", 2},
                                           {&TemperatureData::SPO2, "94", "血氧", 1},
                                           {&TemperatureData::SPO2, "95", "血氧", 1},
                                           {&TemperatureData::SPO2, "96", "血氧", 0},
                                           {&TemperatureData::XYL, "0", "吸氧", 0},
                                           {&TemperatureData::XYL, "2", "吸氧", 2},
                                           {&TemperatureData::XYL, "0.5", "吸氧", 2},
                                           {nullptr, "90/50", "收缩压", 3},
                                           {nullptr, "91/50", "收缩压", 2},
                                           {nullptr, "100/60", "收缩压", 2},
                                           {nullptr, "101/60", "收缩压", 1},
                                           {nullptr, "110/60", "收缩压", 1},
                                           {nullptr, "111/60", "收缩压", 0},
                                           {nullptr, "219/90", "收缩压", 0},
                                           {nullptr, "220/90", "收缩压", 3},
                                           {&TemperatureData::MB, "40", "脉搏", 3},
                                           {&TemperatureData::MB, "41", "脉搏", 1},
                                           {&TemperatureData::MB, "50", "脉搏", 1},
                                           {&TemperatureData::MB, "51", "脉搏", 0},
                                           {&TemperatureData::MB, "90", "脉搏", 0},
                                           {&TemperatureData::MB, "91", "脉搏", 1},
                                           {&TemperatureData::MB, "110", "脉搏", 1},
                                           {&TemperatureData::MB, "111", "脉搏", 2},
                                           {&TemperatureData::MB, "130", "脉搏", 2},
                                           {&TemperatureData::MB, "131", "脉搏", 3},
                                           {&TemperatureData::YS, "新发意识模糊", "意识", 3},
                                           {&TemperatureData::YS, "无反应", "意识", 3},
                                           {&TemperatureData::YB, "35.0", "体温", 3},
                                           {&TemperatureData::YB, "35.1", "体温", 1},
                                           {&TemperatureData::YB, "36.0", "体温", 1},
                                           {&TemperatureData::YB, "36.1", "体温", 0},
                                           {&TemperatureData::YB, "38.0", "体温", 0},
                                           {&TemperatureData::YB, "38.1", "体温", 1},
                                           {&TemperatureData::YB, "39.0", "体温", 1},
                                           {&TemperatureData::YB, "39.1", "体温", 2},
                                           {&TemperatureData::YB, "不升", "体温", 3},
                                       });
}

TEST(EarlyWarning, LevelsAtTheirEdges)
{
    // Totals built from the respiration (MEWS: 30 → 3) and the other items.
    const struct {
        WarningMethod method;
        const char* hx;
        const char* pulse;
        const char* spo2;
        const char* consciousness;
        int total;
        const char* level;
    } cases[] = {
        {WarningMethod::MEWS, "15", "72", "97", "清醒", 1, "常规"},
        {WarningMethod::MEWS, "30", "72", "97", "清醒", 3, "常规"},
        {WarningMethod::MEWS, "30", "101", "97", "清醒", 4, "密切观察"},
        {WarningMethod::MEWS, "30", "111", "97", "清醒", 5, "密切观察"},
        {WarningMethod::MEWS, "30", "130", "97", "清醒", 6, "通知医生"},
        {WarningMethod::MEWS, "30", "130", "97", "对疼痛有反应", 8, "通知医生"},
        {WarningMethod::MEWS, "30", "130", "97", "无反应", 9, "抢救"},
        {WarningMethod::NEWS2, "16", "72", "97", "清醒", 0, "低危"},
        {WarningMethod::NEWS2, "22", "100", "94", "清醒", 4, "低危"},
        {WarningMethod::NEWS2, "16", "72", "91", "清醒", 3, "低中危"},
        {WarningMethod::NEWS2, "22", "100", "92", "清醒", 5, "中危"},
        {WarningMethod::NEWS2, "22", "120", "92", "清醒", 6, "中危"},
        {WarningMethod::NEWS2, "25", "100", "92", "清醒", 6, "中危"},
        {WarningMethod::NEWS2, "25", "120", "92", "清醒", 7, "高危"},
    };
    // MEWS totals up to 3 are 常规, 4 and 5 密切观察, 6 to 8 通知医生, and 9 抢救; for example 30, 130 and 无反应
    // give 3 + 3 + 3 = 9. For NEWS2, 22, 100 and 94 give 2 + 1 + 1 = 4, still 低危, while 16, 72 and
    // 91 total only 3 yet are 低中危 because one item scores 3. Totals of 5 and 6 are 中危 even with a
    // 3, as 25, 100 and 92 give 3 + 1 + 2 = 6, and 7 is 高危.
    for (const auto& c : cases) {
        TemperatureData day = CalmDay();
        day.HX[Afternoon] = c.hx;
        day.MB[Afternoon] = c.pulse;
        day.SPO2[Afternoon] = c.spo2;
        day.YS[Afternoon] = QString::fromUtf8(c.consciousness);
        const EarlyWarningScore score = ScoreSlot(day, Afternoon, StartHour, c.method);
        EXPECT_EQ(score.total.value_or(-1), c.total) << qPrintable(score.PointsText());
        EXPECT_EQ(score.LevelName(), QString::fromUtf8(c.level)) << qPrintable(score.Summary());
    }
}

TEST(EarlyWarning, MewsThresholdsAreTheWardsOwn)
{
    TemperatureData day = CalmDay();
    day.HX[Afternoon] = "30"; // 3
    // With these thresholds a total of 3, which is 常规 under the default thresholds, is already
    // 通知医生.
    const MewsThresholds strict{2, 3, 5};
    const EarlyWarningScore score =
        ScoreSlot(day, Afternoon, StartHour, WarningMethod::MEWS, strict);
    EXPECT_EQ(score.level, WarningLevel::Doctor);
    EXPECT_EQ(score.LevelName(), QStringLiteral("通知医生"));
}

TEST(EarlyWarning, MissingItemsGiveNoTotal)
{
    const struct {
        WarningMethod method;
        SlotItem cleared; // nullptr: the afternoon's blood pressure
        const char* missing;
    } cases[] = {
        {WarningMethod::MEWS, &TemperatureData::YS, "意识"},
        {WarningMethod::MEWS, &TemperatureData::YB, "体温"},
        {WarningMethod::MEWS, nullptr, "收缩压"},
        {WarningMethod::NEWS2, &TemperatureData::HX, "呼吸"},
        {WarningMethod::NEWS2, &TemperatureData::SPO2, "血氧、吸氧"}, // air is told by 血氧
        {WarningMethod::NEWS2, &TemperatureData::MB, "脉搏"},
    };
    for (const auto& [method, cleared, missing] : cases) {
        TemperatureData day = CalmDay();
        if (cleared)
            (day.*cleared)[Afternoon].clear();
        else
            day.XY2.clear();
        const EarlyWarningScore score = ScoreSlot(day, Afternoon, StartHour, method);
        EXPECT_FALSE(score.Complete()) << missing;
        // missing lists item names joined by 、, and Summary shows the method name, 缺 and that list
        // in place of a level.
        EXPECT_EQ(score.missing.join(QStringLiteral("、")), QString::fromUtf8(missing));
        EXPECT_TRUE(score.LevelName().isEmpty());
        EXPECT_EQ(score.Summary(),
                  WarningMethodName(method) + QStringLiteral(" 缺 ") + QString::fromUtf8(missing));
    }
}

TEST(EarlyWarning, WordsAndGarbageAreMissingNotZero)
{
    // A word, letters, a decimal pulse and an empty text all count as a missing 脉搏.
    for (const char* text : {"拒测", "abc", "72.5", ""}) {
        TemperatureData day = CalmDay();
        day.MB[Afternoon] = QString::fromUtf8(text);
        const EarlyWarningScore score = ScoreSlot(day, Afternoon, StartHour, WarningMethod::NEWS2);
        EXPECT_EQ(score.missing, QStringList{QStringLiteral("脉搏")}) << text;
    }
    TemperatureData day = CalmDay();
    // An oxygen flow written in words counts as missing too.
    day.XYL[Afternoon] = "两升";
    EXPECT_EQ(ScoreSlot(day, Afternoon, StartHour, WarningMethod::NEWS2).missing,
              QStringList{QStringLiteral("吸氧")});
}

TEST(EarlyWarning, OxygenOnAFlowAboveZeroWithoutSaturationStillLacksSaturation)
{
    TemperatureData day = CalmDay();
    day.SPO2[Afternoon].clear();
    day.XYL[Afternoon] = "3";
    const EarlyWarningScore score = ScoreSlot(day, Afternoon, StartHour, WarningMethod::NEWS2);
    // A flow of 3 scores 吸氧 2 on its own, yet without saturation the slot stays incomplete.
    EXPECT_EQ(score.missing, QStringList{QStringLiteral("血氧")});
    EXPECT_EQ(PointsOf(score, QStringLiteral("吸氧")), 2);
}

TEST(EarlyWarning, SourcesOfEachItem)
{
    // Morning slots take 上午血压, afternoon ones 下午血压.
    TemperatureData day = CalmDay();
    day.YB[1] = "36.8";
    day.MB[1] = "72";
    day.HX[1] = "14";
    day.YS[1] = "清醒";
    // At start 2, slot 1 is 6 o'clock and takes XY1, 200/100, for MEWS 2; slot 3 takes XY2,
    // 120/80, for 0.
    EXPECT_EQ(ScoreSlot(day, 1, StartHour, WarningMethod::MEWS).total, 2); // 200 systolic
    EXPECT_EQ(ScoreSlot(day, Afternoon, StartHour, WarningMethod::MEWS).total, 0);

    // MEWS prefers 心率, NEWS2 脉搏; each falls back on the other.
    day = CalmDay();
    // XL 135 is the 心率 that MEWS prefers, 3 points; NEWS2 takes MB 72 for 0 until MB is cleared,
    // then falls back on XL, which at 135 is above 130 and scores 3.
    day.XL[Afternoon] = "135";
    EXPECT_EQ(ScoreSlot(day, Afternoon, StartHour, WarningMethod::MEWS).total, 3);
    EXPECT_EQ(ScoreSlot(day, Afternoon, StartHour, WarningMethod::NEWS2).total, 0);
    day.MB[Afternoon].clear();
    EXPECT_EQ(ScoreSlot(day, Afternoon, StartHour, WarningMethod::NEWS2).total, 3);

    // 腋表 first, then 口表, then 肛表.
    day = CalmDay();
    day.YB[Afternoon].clear();
    // With YB empty, GB 39.5 is used for MEWS 2; a KB of 37.0 then takes precedence over GB and
    // gives 0.
    day.GB[Afternoon] = "39.5";
    EXPECT_EQ(ScoreSlot(day, Afternoon, StartHour, WarningMethod::MEWS).total, 2);
    day.KB[Afternoon] = "37.0";
    EXPECT_EQ(ScoreSlot(day, Afternoon, StartHour, WarningMethod::MEWS).total, 0);
}

TEST(EarlyWarning, MidnightClosesTheDay)
{
    TemperatureData day;
    day.XY1 = "60/40";
    day.XY2 = "120/80";
    // XY1 scores 3 and XY2 0. At start 4, slot 5 is 24 o'clock, and at start 0, slot 0 is 0
    // o'clock; both take XY2, while 8 and 10 o'clock take XY1.
    for (const auto& [startHour, slot, points] :
         {std::tuple{4, 5, 0}, std::tuple{0, 0, 0}, std::tuple{4, 1, 3}, std::tuple{2, 2, 3}}) {
        const EarlyWarningScore score = ScoreSlot(day, slot, startHour, WarningMethod::MEWS);
        EXPECT_EQ(PointsOf(score, QStringLiteral("收缩压")), points) << startHour << " " << slot;
    }
}

TEST(EarlyWarning, MethodNamesAndNone)
{
    EXPECT_EQ(WarningMethodOf("MEWS"), WarningMethod::MEWS);
    // Names match regardless of case, 不使用 means no method, and an unknown name gives nullopt.
    EXPECT_EQ(WarningMethodOf("news2"), WarningMethod::NEWS2);
    EXPECT_EQ(WarningMethodOf(QStringLiteral("不使用")), WarningMethod::None);
    EXPECT_EQ(WarningMethodOf("NEWS"), std::nullopt);
    // With no method nothing is scored: there are no points and the score is never complete.
    const EarlyWarningScore none = ScoreSlot(CalmDay(), Afternoon, StartHour, WarningMethod::None);
    EXPECT_FALSE(none.Complete());
    EXPECT_TRUE(none.points.empty());
    // PointsText lists item=points in NEWS2's item order, separated by single spaces.
    EXPECT_EQ(ScoreSlot(CalmDay(), Afternoon, StartHour, WarningMethod::NEWS2).PointsText(),
              QStringLiteral("呼吸=0 血氧=0 吸氧=0 收缩压=0 脉搏=0 意识=0 体温=0"));
}

TEST(EarlyWarning, SlotHoldsObservations)
{
    TemperatureData day;
    day.EventTime[0] = "02:00";
    day.HXJ[0] = "FALSE";
    day.Memo[0] = "note";
    // An event time, a FALSE ventilator flag and a memo are not observations; an early warning
    // item such as TT is.
    EXPECT_FALSE(SlotHoldsObservations(day, 0));
    day.TT[0] = "3";
    EXPECT_TRUE(SlotHoldsObservations(day, 0));
}
