/*
 * Compares a default stored day with a typed copy that carries one case's change, and flattens
 * each DayDifference into item, stored and typed strings, so one difference gives three entries
 * and two give six. The first test views the day as the conflict dialog shows it, with a start
 * hour per case; the second passes DayItems::Record with start hour 2, the view the chart history
 * keeps.
 */
#include "model/DayDifferences.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace kelvaro
{
namespace
{

// Each case changes one item of the typed day; what the conflict dialog
// lists for it, named as the dialog's controls are.
TEST(DayDifferences, NameTheChangedItemsAsTheDialogDoes)
{
    // startHour sets the clock label of each slot as startHour plus four hours per slot, wrapping
    // past 24 with midnight shown as 24: start 22 labels slot 1 2点, start 4 labels slot 5 24点,
    // start 2 labels slot 3 14点.
    const struct {
        const char* what;
        int startHour;
        // The stored copy stays default, so stored texts show unset items: empty for most, 否 for
        // the ventilator, whose FALSE means the same as unset and so lists nothing.
        std::function<void(TemperatureData&)> change;
        QStringList expected; // item, stored, typed; empty for no difference
    } cases[] = {
        {"nothing", 2, [](TemperatureData&) {}, {}},
        {"a temperature of the second slot",
         22,
         [](TemperatureData& d) { d.YB[1] = "37.5"; },
         {"2点 腋表", "", "37.5"}},
        {"midnight's event time",
         4,
         [](TemperatureData& d) { d.EventTime2[5] = "00:30"; },
         {"24点 事件2时间", "", "00:30"}},
        {"a daily value", 2, [](TemperatureData& d) { d.TZ = "60"; }, {"体重", "", "60"}},
        {"the ventilator by its meaning",
         2,
         [](TemperatureData& d) { d.HXJ[0] = "TRUE"; },
         {"2点 呼吸机", "否", "是"}},
        {"the ventilator written otherwise", 2, [](TemperatureData& d) { d.HXJ[0] = "FALSE"; }, {}},
        {"values the dialog has no control for", 2, [](TemperatureData& d) { d.CHTS = "3"; }, {}},
        {"an early warning item",
         2,
         [](TemperatureData& d) { d.SPO2[3] = "95"; },
         {"14点 血氧", "", "95"}},
        {"the consciousness",
         2,
         [](TemperatureData& d) { d.YS[3] = QStringLiteral("无反应"); },
         {"14点 意识", "", "无反应"}},
    };
    for (const auto& [what, startHour, change, expected] : cases) {
        SCOPED_TRACE(what);
        TemperatureData stored;
        TemperatureData typed;
        change(typed);
        // CHTS lists nothing in this view, but the Record view below lists it under its own field
        // name.
        const std::vector<DayDifference> found = DayDifferences(stored, typed, startHour);
        QStringList listed;
        for (const DayDifference& difference : found)
            listed << difference.item << difference.stored << difference.typed;
        EXPECT_EQ(listed, expected);
    }
}

// What the chart's history lists: an event time the pickers always hold
// counts only with its event, and values no control shows count too.
TEST(DayDifferences, NameWhatTheRecordKeeps)
{
    // An event time alone lists nothing here, while with its event both lines are listed, the
    // event before its time.
    const struct {
        const char* what;
        std::function<void(TemperatureData&)> change;
        QStringList expected; // item, before, after
    } cases[] = {
        {"an event time without its event",
         [](TemperatureData& d) { d.EventTime[0] = "02:00"; },
         {}},
        {"an event with its time",
         [](TemperatureData& d) {
             d.Event[3] = "手术";
             d.EventTime[3] = "14:20";
         },
         {"14点 事件1", "", "手术", "14点 事件1时间", "", "14:20"}},
        {"a value without a control", [](TemperatureData& d) { d.CHTS = "3"; }, {"CHTS", "", "3"}},
        {"the morning blood pressure",
         [](TemperatureData& d) { d.XY1 = "120/80"; },
         {"上午血压", "", "120/80"}},
    };
    for (const auto& [what, change, expected] : cases) {
        SCOPED_TRACE(what);
        TemperatureData after;
        change(after);
        QStringList listed;
        for (const DayDifference& difference :
             DayDifferences(TemperatureData(), after, 2, DayItems::Record))
            listed << difference.item << difference.stored << difference.typed;
        EXPECT_EQ(listed, expected);
    }
}

} // namespace
} // namespace kelvaro
