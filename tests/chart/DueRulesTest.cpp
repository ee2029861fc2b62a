/*
 * Tests the rules that decide how many times a day a patient's temperature is due, and why. Each
 * case builds a chart with `Chart` from edits placed some days before a fixed `today`, then checks
 * `DueOnDay`'s times and reason for it. Other tests check `DueInSlot`, `SlotOfHour`, `SlotHolding`
 * and `SlotHasTemperature`, which place those times and moments in the six slots of a chart day.
 * The warning-score cases fill whole slots with `Observed` so that only respiration and pulse move
 * the score.
 */
#include "chart/DueRules.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace kelvaro;

namespace
{

// Cases that keep this admission date are past the third day of the stay, so the new-admission
// rule cannot apply to them.
const QDate admitted(2026, 3, 1);
const QDate today(2026, 3, 10); // the tenth day of the stay

// A chart of days given as (days before today, what to put into that day).
using DayEdit = std::function<void(TemperatureData&)>;
// A `back` of 1 keys the day "2026-03-09", and -1 a day after today. Edits with the same `back`
// reach the same map entry, because `days[key]` creates the day only on first use, so they add up
// in one day.
TemperatureDataMap Chart(const std::vector<std::pair<int, DayEdit>>& edits)
{
    TemperatureDataMap days;
    for (const auto& [back, edit] : edits) {
        const QString key = today.addDays(-back).toString(QStringLiteral("yyyy-MM-dd"));
        TemperatureData& day = days[key];
        day.Date = key;
        edit(day);
    }
    return days;
}

// Writes `value` into one slot of the route named by the member pointer; slot 3 holds 14 o'clock
// when slots start at 2.
DayEdit Temperature(SlotTexts TemperatureData::*route, const char* value, int slot = 3)
{
    return [=](TemperatureData& d) { (d.*route)[size_t(slot)] = QString::fromUtf8(value); };
}
// Events go into the second entry of the chosen event texts.
DayEdit Event(SlotTexts TemperatureData::*which, const char* event)
{
    return [=](TemperatureData& d) { (d.*which)[1] = QString::fromUtf8(event); };
}

TEST(DueRulesTest, TheRuleAskingMostDecidesAndTheFirstWinsATie)
{
    const auto yb = &TemperatureData::YB;
    DueParameters tied; // 高热 asks no more than 发热: the first in order names it
    tied.HighFeverTimes = 4;
    DueParameters off; // a rule at 0 times is not used
    off.RoutineTimes = 0;
    // The cases expect these windows: high fever counts today and yesterday but only as fever two
    // days back; fever counts from 37.5 up to three days back; an operation counts up to three
    // days back; admission counts through the third day of the stay; a day after today, physical
    // cooling and text never count.
    const struct {
        const char* what;
        DueParameters parameters;
        QDate admitted;
        std::vector<std::pair<int, DayEdit>> chart;
        DueVerdict verdict;
    } cases[] = {
        {"nothing but the stay", {}, admitted, {}, {2, "常规"}},
        {"no rule at all", off, admitted, {}, {0, ""}},
        {"high fever today", {}, admitted, {{0, Temperature(yb, "39.0")}}, {6, "高热"}},
        {"high fever yesterday", {}, admitted, {{1, Temperature(yb, "39.4")}}, {6, "高热"}},
        {"high fever two days ago is fever",
         {},
         admitted,
         {{2, Temperature(yb, "39.4")}},
         {4, "发热"}},
        {"oral and rectal count",
         {},
         admitted,
         {{0, Temperature(&TemperatureData::KB, "39.2", 0)}},
         {6, "高热"}},
        {"rectal", {}, admitted, {{1, Temperature(&TemperatureData::GB, "40", 5)}}, {6, "高热"}},
        {"physical cooling does not",
         {},
         admitted,
         {{0, Temperature(&TemperatureData::WLJW, "39.5")}},
         {2, "常规"}},
        {"fever at the threshold", {}, admitted, {{0, Temperature(yb, "37.5")}}, {4, "发热"}},
        {"just below it", {}, admitted, {{0, Temperature(yb, "37.4")}}, {2, "常规"}},
        {"fever three days ago", {}, admitted, {{3, Temperature(yb, "38")}}, {4, "发热"}},
        {"fever four days ago", {}, admitted, {{4, Temperature(yb, "38")}}, {2, "常规"}},
        {"fever tomorrow does not count", {}, admitted, {{-1, Temperature(yb, "38")}}, {2, "常规"}},
        {"words are no temperature", {}, admitted, {{0, Temperature(yb, "不升")}}, {2, "常规"}},
        {"a tied high fever is named first",
         tied,
         admitted,
         {{0, Temperature(yb, "39.5")}},
         {4, "高热"}},
        {"operation today",
         {},
         admitted,
         {{0, Event(&TemperatureData::Event, "手术")}},
         {4, "术后"}},
        {"second operation three days ago",
         {},
         admitted,
         {{3, Event(&TemperatureData::Event2, "手术二")}},
         {4, "术后"}},
        {"delivery four days ago",
         {},
         admitted,
         {{4, Event(&TemperatureData::Event, "分娩")}},
         {2, "常规"}},
        {"other events", {}, admitted, {{0, Event(&TemperatureData::Event, "转入")}}, {2, "常规"}},
        {"fever and operation tie: fever first",
         {},
         admitted,
         {{0, Temperature(yb, "38")}, {1, Event(&TemperatureData::Event, "手术")}},
         {4, "发热"}},
        {"admission day", {}, today, {}, {4, "新入院"}},
        {"third day of the stay", {}, today.addDays(-2), {}, {4, "新入院"}},
        {"fourth day of the stay", {}, today.addDays(-3), {}, {2, "常规"}},
        {"operation and admission tie: operation first",
         {},
         today,
         {{0, Event(&TemperatureData::Event, "手术")}},
         {4, "术后"}},
        {"high fever beats admission", {}, today, {{0, Temperature(yb, "39")}}, {6, "高热"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a newly built chart, so no edit carries over between cases.
        const DueVerdict verdict = DueOnDay(c.parameters, Chart(c.chart), c.admitted, today);
        EXPECT_EQ(verdict.times, c.verdict.times);
        EXPECT_EQ(verdict.reason, c.verdict.reason);
    }
}

TEST(DueRulesTest, TimesADayFallInTheSlotsHoldingTheirHours)
{
    const struct {
        int startHour;
        int times;
        std::array<bool, SlotCount> due;
    } cases[] = {
        // slots 2, 6, 10, 14, 18, 22
        {2, 0, {false, false, false, false, false, false}},
        {2, 1, {false, false, false, true, false, false}},
        {2, 2, {false, true, false, true, false, false}},
        {2, 4, {false, true, true, true, true, false}},
        {2, 6, {true, true, true, true, true, true}},
        // slots 4, 8, 12, 16, 20, 24: 06:00 falls in 4, 14:00 in 12
        {4, 1, {false, false, true, false, false, false}},
        {4, 2, {true, false, true, false, false, false}},
        {4, 4, {true, true, true, true, false, false}},
        {4, 6, {true, true, true, true, true, true}},
    };
    // Slots lie four hours apart from `startHour`. With start 2, twice a day lands in slots 1 and
    // 3, which are 6 and 14 o'clock.
    for (const auto& c : cases) {
        for (int slot = 0; slot < SlotCount; ++slot)
            EXPECT_EQ(DueInSlot(c.times, c.startHour, slot), c.due[size_t(slot)])
                << "start " << c.startHour << ", " << c.times << " times, slot " << slot;
    }
}

TEST(DueRulesTest, SlotsAreFoundByTheirHourAndByTheMoment)
{
    // A slot is found only by its exact caption hour. Hours between captions and hours out of
    // range give nullopt, and with start 4 both 24 and 0 give the last slot.
    EXPECT_EQ(SlotOfHour(2, 14), 3);
    EXPECT_EQ(SlotOfHour(4, 24), 5); // midnight is captioned 24
    EXPECT_EQ(SlotOfHour(4, 0), 5);
    EXPECT_EQ(SlotOfHour(2, 13), std::nullopt);
    EXPECT_EQ(SlotOfHour(2, 26), std::nullopt);
    EXPECT_EQ(SlotOfHour(2, -22), std::nullopt);

    // A moment before the first slot's hour belongs to the day before: with start 2, 01:59 falls
    // in the previous day's slot 5.
    const struct {
        int startHour;
        QTime time;
        QDate day;
        int slot;
    } cases[] = {
        {2, QTime(14, 30), today, 3},
        {2, QTime(2, 0), today, 0},
        {2, QTime(23, 59), today, 5},
        {2, QTime(1, 59), today.addDays(-1), 5}, // the 22 o'clock slot of the day before
        {4, QTime(0, 30), today.addDays(-1), 5}, // the day before's "24"
        {4, QTime(4, 0), today, 0},
    };
    for (const auto& c : cases) {
        const ChartSlot slot = SlotHolding(c.startHour, QDateTime(today, c.time));
        EXPECT_EQ(slot.day, c.day) << c.time.toString().toStdString();
        EXPECT_EQ(slot.slot, c.slot) << c.time.toString().toStdString();
    }
}

TEST(DueRulesTest, ASlotHoldsATemperatureOfAnyRoute)
{
    const TemperatureDataMap days = Chart({{0, Temperature(&TemperatureData::GB, "37", 2)},
                                           {0, Temperature(&TemperatureData::MB, "80", 3)},
                                           {0, Temperature(&TemperatureData::YB, " ", 4)}});
    // Any temperature route counts. A pulse alone, whitespace only, or a day missing from the map
    // does not.
    EXPECT_TRUE(SlotHasTemperature(days, today, 2));
    EXPECT_FALSE(SlotHasTemperature(days, today, 3)); // a pulse alone
    EXPECT_FALSE(SlotHasTemperature(days, today, 4)); // blanks
    EXPECT_FALSE(SlotHasTemperature(days, today.addDays(-1), 2));
}

} // namespace

namespace
{

// A slot whose MEWS is `respiration`'s points alone (30: 3, 21: 2) plus
// `pulse`'s (111: 2, 130: 3), every other item present and calm.
DayEdit Observed(int slot, const char* respiration, const char* pulse = "72")
{
    // Both blood pressures are set for the whole day, not per slot.
    return [=](TemperatureData& d) {
        const auto i = size_t(slot);
        d.YB[i] = "36.8";
        d.MB[i] = pulse;
        d.HX[i] = respiration;
        d.SPO2[i] = "97";
        d.YS[i] = QStringLiteral("清醒");
        d.XY1 = d.XY2 = "120/80";
    };
}

} // namespace

// By default MEWS 4 or more asks for 6 times. `MewsWatch` of 3 lowers that threshold, and the
// "NEWS2" method scores by its own table.
TEST(DueRulesTest, WarningScoreAsksForEverySlot)
{
    DueParameters news2;
    news2.WarningMethod = QStringLiteral("NEWS2");
    DueParameters unused;
    unused.WarningMethod = QStringLiteral("不使用");
    DueParameters strict;
    strict.MewsWatch = 3;
    const struct {
        const char* what;
        DueParameters parameters;
        std::vector<std::pair<int, DayEdit>> chart;
        DueVerdict verdict;
    } cases[] = {
        {"MEWS 5 today", {}, {{0, Observed(3, "30", "111")}}, {6, "预警 MEWS 5"}},
        {"MEWS 4 yesterday", {}, {{1, Observed(5, "21", "111")}}, {6, "预警 MEWS 4"}},
        {"MEWS 3 is routine", {}, {{0, Observed(3, "30")}}, {2, "常规"}},
        {"the ward's own threshold", strict, {{0, Observed(3, "30")}}, {6, "预警 MEWS 3"}},
        {"two days ago does not count", {}, {{2, Observed(3, "30", "130")}}, {2, "常规"}},
        {"the latest slot decides",
         {},
         {{0,
           [](TemperatureData& d) {
               // Slot 4 comes later than slot 1 and scores below the threshold, so the calm later
               // slot decides despite the earlier MEWS 6.
               Observed(1, "30", "130")(d);
               Observed(4, "14")(d);
           }}},
         {2, "常规"}},
        {"today's decides over yesterday's",
         {},
         {{1, Observed(5, "30", "130")}, {0, Observed(1, "14")}},
         {2, "常规"}},
        {"an incomplete slot is passed over",
         {},
         {{0,
           [](TemperatureData& d) {
               Observed(1, "30", "130")(d);
               // Slot 4 then has a respiration and nothing else. Being incomplete, it is skipped,
               // and slot 1's 3 + 3 = 6 decides.
               d.HX[4] = "40";
           }}},
         {6, "预警 MEWS 6"}},
        {"NEWS2 one item at 3", news2, {{0, Observed(3, "8")}}, {6, "预警 NEWS2 3"}},
        {"NEWS2 2 is low", news2, {{0, Observed(3, "22")}}, {2, "常规"}},
        {"不使用", unused, {{0, Observed(3, "30", "130")}}, {2, "常规"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DueVerdict verdict = DueOnDay(c.parameters, Chart(c.chart), admitted, today, 2);
        EXPECT_EQ(verdict.times, c.verdict.times);
        EXPECT_EQ(verdict.reason, c.verdict.reason);
    }
}
