#pragma once
#include "model/TemperatureData.h"

#include <QJsonObject>
#include <QString>
#include <vector>

namespace kelvaro
{

// The values a patient's slot shows on the bedside page, under the names its
// JSON gives them, and where each is kept in the chart's day.
struct BedsideField {
    QString key;   // "pulse"
    QString label; // "脉搏", the field's accessible name
    SlotTexts TemperatureData::*slotValue = nullptr;
};
// The slot values besides the temperature, in the page's order.
const std::vector<BedsideField>& BedsideSlotFields();

// The routes of the temperature: 腋表, 口表, 肛表.
QStringList TemperatureRouteNames();

// The slot's values of `day` as the page shows them: "temperature" with its
// "route" (the stored one, else 腋表), the slot fields and "bloodPressure"
// (上午血压 for a slot before noon, 下午血压 after).
QJsonObject SlotValues(const TemperatureData& day, int startHour, int slot);

// `day` with the page's `values` put into the slot: the temperature into its
// route (the other routes emptied), the rest where they are kept. Keys the
// page does not send are left as stored.
TemperatureData WithSlotValues(TemperatureData day, int startHour, int slot,
                               const QJsonObject& values);

// Why each typed value is doubtful, by key, as the workstation's value checks
// find it; an empty object when all pass.
QJsonObject DoubtfulValues(const QJsonObject& values, int startHour, int slot);
// The same as lines for the question asked before a save: "14点 腋表：45（…）".
QStringList DoubtfulLines(const QJsonObject& values, int startHour, int slot);

} // namespace kelvaro
