/*
 * Makes a day equal to what its written document reads back as. Its date, every slot value
 * (warning slots included), every daily value and each operation log field pass through
 * CarriableText. CarriedDays does the same for every day of a map.
 */
#include "model/CarriedDay.h"

#include "common/CarriableText.h"
#include "model/DocumentFields.h"

namespace kelvaro
{

namespace
{

void Carry(QString& text)
{
    text = CarriableText(text);
}

} // namespace

TemperatureData CarriedDay(TemperatureData day)
{
    Carry(day.Date);
    for (const SlotField& field : SlotFields) {
        for (QString& text : day.*field.texts)
            Carry(text);
    }
    for (const SlotField& field : WarningSlotFields) {
        for (QString& text : day.*field.texts)
            Carry(text);
    }
    for (const DailyField& field : DailyFields)
        Carry(day.*field.text);
    for (OperationLogInfo& entry : day.OperationLog) {
        Carry(entry.Type);
        Carry(entry.Date);
        Carry(entry.Operator);
    }
    return day;
}

TemperatureDataMap CarriedDays(const TemperatureDataMap& days)
{
    TemperatureDataMap carried;
    for (const auto& [key, day] : days) {
        TemperatureData copy = day;
        // The map key replaces the day's own Date before carrying. The carried text becomes the
        // new key, so two keys that carry alike keep only the first, since emplace does not
        // replace an existing key.
        copy.Date = key;
        copy = CarriedDay(std::move(copy));
        carried.emplace(copy.Date, std::move(copy));
    }
    return carried;
}

} // namespace kelvaro
