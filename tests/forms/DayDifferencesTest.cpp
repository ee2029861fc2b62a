/*
 * Checks DayDifferences against a table of one-field edits. Each case starts from two default
 * TemperatureData values and changes only the typed one. The returned differences are flattened
 * into item, stored and typed triples and compared with the expected list.
 */
#include "forms/DayDifferences.h"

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
    const struct {
        const char* what;
        // Slot hours are startHour plus four per slot. With 22 the second slot is 2点, and with 4
        // the sixth is 24, named 24点 rather than 0.
        int startHour;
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
    };
    for (const auto& [what, startHour, change, expected] : cases) {
        SCOPED_TRACE(what);
        TemperatureData stored;
        TemperatureData typed;
        change(typed);
        // An empty stored HXJ reads as 否, so typing TRUE lists 否 to 是. Typing FALSE keeps the same
        // meaning and lists nothing.
        const std::vector<DayDifference> found = DayDifferences(stored, typed, startHour);
        QStringList listed;
        for (const DayDifference& difference : found)
            listed << difference.item << difference.stored << difference.typed;
        EXPECT_EQ(listed, expected);
    }
}

} // namespace
} // namespace kelvaro
