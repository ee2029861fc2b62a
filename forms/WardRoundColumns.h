#pragma once
#include "model/TemperatureData.h"

#include <QString>
#include <vector>

namespace kelvaro
{

// A column of the ward round's grid.
struct RoundColumn {
    enum class Kind {
        Bed,
        Name,
        Serial,
        Due,
        Temperature,   // into the route's slot value
        Route,         // 测量方式
        Slot,          // a slot value of the round's slot
        Ventilator,    // a check
        BloodPressure, // 上午血压 before 12 o'clock, 下午血压 after
        Daily,         // a daily value, hidden until the nurse shows it
        Warning,       // an early warning item of the slot, shown as the nurse chooses
        Score,         // the slot's early warning score, computed as values are typed
    };
    // Whether "显示列" lets the nurse hide or show it, and how it starts.
    enum class Choice {
        Fixed,       // always shown
        ShownFirst,  // a ward that does not take it hides it
        HiddenFirst, // shown when the nurse asks for it
    };
    QString title;
    Kind kind;
    SlotTexts TemperatureData::*slotValue = nullptr;
    QString TemperatureData::*dailyValue = nullptr;
    QString option = {}; // the entry option governing it; empty for none
    Choice choice = Choice::Fixed;
};
// Left to right.
const std::vector<RoundColumn>& RoundColumns();
int RoundColumnOf(RoundColumn::Kind kind); // the first of that kind

// Whether a cell of the column holds typed text (the Enter and Tab stops).
bool TypedColumn(const RoundColumn& column);

// The routes 测量方式 offers and the slot value each writes.
struct TemperatureRoute {
    QString name;
    SlotTexts TemperatureData::*value;
};
const std::vector<TemperatureRoute>& TemperatureRoutes();
SlotTexts TemperatureData::*RouteValue(const QString& route);

} // namespace kelvaro
