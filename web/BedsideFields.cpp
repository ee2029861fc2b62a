/*
 * Maps one time slot of a day's TemperatureData to and from a flat JSON object of bedside values,
 * and flags implausible ones. Fields are reached through pointers to SlotTexts members: a route
 * table for the three temperature readings, a field table for the other slot values, and
 * SlotBloodPressure picking the blood-pressure member by start hour and slot. SlotValues reads a
 * slot out, WithSlotValues writes back only the keys sent, and Check feeds both DoubtfulValues and
 * DoubtfulLines.
 */
#include "web/BedsideFields.h"

#include "model/EntryFields.h"
#include "model/EntryValues.h"
#include "model/ValueChecks.h"

#include <QJsonArray>

namespace kelvaro
{

namespace
{

using T = TemperatureData;

struct Route {
    QString name;
    // Points to the member holding this route's readings, one text per slot.
    SlotTexts T::*value;
};

const std::vector<Route>& Routes()
{
    static const std::vector<Route> routes = {
        {QStringLiteral("腋表"), &T::YB},
        {QStringLiteral("口表"), &T::KB},
        {QStringLiteral("肛表"), &T::GB},
    };
    return routes;
}

SlotTexts T::*RouteOf(const QString& name)
{
    for (const Route& route : Routes()) {
        if (route.name == name)
            return route.value;
    }
    // An unknown or empty route name gives null; Check then skips the temperature, and
    // WithSlotValues falls back to the first route.
    return nullptr;
}

QString BloodPressureItem(int startHour, int slot)
{
    // The name follows whichever member SlotBloodPressure picks: XY1 is named as the morning
    // reading, any other as the afternoon one.
    return SlotBloodPressure(startHour, slot) == &T::XY1 ? QStringLiteral("上午血压")
                                                         : QStringLiteral("下午血压");
}

// Each typed value that is checked, with its item as a nurse names it.
struct Checked {
    QString key, item, value;
    std::optional<QString> reason;
};

std::vector<Checked> Check(const QJsonObject& values, int startHour, int slot)
{
    std::vector<Checked> found;
    const QString temperature = values.value(QStringLiteral("temperature")).toString();
    const QString route = values.value(QStringLiteral("route")).toString();
    // Temperature is checked only when its route is known; the values below are always checked,
    // and an absent one is checked as empty text.
    if (SlotTexts T::*value = RouteOf(route))
        found.push_back({QStringLiteral("temperature"), SlotItemName(startHour, slot, route),
                         temperature, ImplausibleReason(value, temperature)});
    for (const BedsideField& field : BedsideSlotFields()) {
        const QString text = values.value(field.key).toString();
        found.push_back({field.key, SlotItemName(startHour, slot, field.label), text,
                         ImplausibleReason(field.slotValue, text)});
    }
    const QString pressure = values.value(QStringLiteral("bloodPressure")).toString();
    found.push_back({QStringLiteral("bloodPressure"), BloodPressureItem(startHour, slot), pressure,
                     ImplausibleReason(SlotBloodPressure(startHour, slot), pressure)});
    return found;
}

} // namespace

const std::vector<BedsideField>& BedsideSlotFields()
{
    static const std::vector<BedsideField> fields = {
        {QStringLiteral("pulse"), QStringLiteral("脉搏"), &T::MB},
        {QStringLiteral("heart"), QStringLiteral("心率"), &T::XL},
        {QStringLiteral("respiration"), QStringLiteral("呼吸"), &T::HX},
        {QStringLiteral("cooling"), QStringLiteral("物理降温"), &T::WLJW},
        {QStringLiteral("spo2"), QStringLiteral("血氧"), &T::SPO2},
        {QStringLiteral("oxygen"), QStringLiteral("吸氧"), &T::XYL},
        {QStringLiteral("consciousness"), QStringLiteral("意识"), &T::YS},
        {QStringLiteral("pain"), QStringLiteral("疼痛"), &T::TT},
    };
    return fields;
}

QStringList TemperatureRouteNames()
{
    QStringList names;
    for (const Route& route : Routes())
        names << route.name;
    return names;
}

QJsonObject SlotValues(const TemperatureData& day, int startHour, int slot)
{
    // slot must be a valid index into each SlotTexts; it is not range-checked here.
    const size_t i = size_t(slot);
    QJsonObject values;
    // Defaults to the first route with an empty temperature, so a slot without a reading still
    // gives the form a route.
    values[QStringLiteral("route")] = Routes().front().name;
    values[QStringLiteral("temperature")] = QString();
    for (const Route& route : Routes()) {
        // The first route in table order that has a reading wins; readings under later routes are
        // not reported.
        if (!(day.*route.value)[i].isEmpty()) {
            values[QStringLiteral("route")] = route.name;
            values[QStringLiteral("temperature")] = (day.*route.value)[i];
            break;
        }
    }
    for (const BedsideField& field : BedsideSlotFields())
        values[field.key] = (day.*field.slotValue)[i];
    values[QStringLiteral("bloodPressure")] = day.*SlotBloodPressure(startHour, slot);
    return values;
}

TemperatureData WithSlotValues(TemperatureData day, int startHour, int slot,
                               const QJsonObject& values)
{
    const size_t i = size_t(slot);
    const QString temperature = QStringLiteral("temperature");
    // Temperature changes only when its key is sent; all three routes are then cleared so the slot
    // keeps just one reading. Example: route 口表 with " 37.2 " empties YB and GB and stores "37.2"
    // in KB.
    if (values.contains(temperature)) {
        SlotTexts T::*chosen = RouteOf(values.value(QStringLiteral("route")).toString());
        for (const Route& route : Routes())
            (day.*route.value)[i] = QString();
        (day.*(chosen ? chosen : Routes().front().value))[i] =
            values.value(temperature).toString().trimmed();
    }
    for (const BedsideField& field : BedsideSlotFields()) {
        if (values.contains(field.key))
            (day.*field.slotValue)[i] = values.value(field.key).toString().trimmed();
    }
    if (values.contains(QStringLiteral("bloodPressure")))
        day.*SlotBloodPressure(startHour, slot) =
            values.value(QStringLiteral("bloodPressure")).toString().trimmed();
    return day;
}

QJsonObject DoubtfulValues(const QJsonObject& values, int startHour, int slot)
{
    QJsonObject doubtful;
    // Only values with a reason are kept, under their JSON key.
    for (const Checked& checked : Check(values, startHour, slot)) {
        if (checked.reason)
            doubtful[checked.key] = *checked.reason;
    }
    return doubtful;
}

QStringList DoubtfulLines(const QJsonObject& values, int startHour, int slot)
{
    QStringList lines;
    for (const Checked& checked : Check(values, startHour, slot)) {
        // Each line carries the item as SlotItemName built it, together with the typed value and
        // its reason.
        if (checked.reason)
            lines << ImplausibleValue{checked.item, checked.value, *checked.reason}.Line();
    }
    return lines;
}

} // namespace kelvaro
