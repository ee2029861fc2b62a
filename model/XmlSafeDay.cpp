/*
 * Returns chart days with each stored text passed through XmlSafeText; field tables decide which
 * members are touched.
 */
#include "model/XmlSafeDay.h"

#include "common/XmlSafeText.h"
#include "model/DocumentFields.h"

namespace kelvaro
{

namespace
{

void MakeXmlSafe(QString& text)
{
    text = XmlSafeText(text);
}

} // namespace

// The day is taken by value, so the caller's day stays unchanged.
TemperatureData XmlSafeDay(TemperatureData day)
{
    MakeXmlSafe(day.Date);
    for (const SlotField& field : SlotFields) {
        for (QString& text : day.*field.texts)
            MakeXmlSafe(text);
    }
    for (const SlotField& field : WarningSlotFields) {
        for (QString& text : day.*field.texts)
            MakeXmlSafe(text);
    }
    for (const DailyField& field : DailyFields)
        MakeXmlSafe(day.*field.text);
    for (OperationLogInfo& entry : day.OperationLog) {
        MakeXmlSafe(entry.Type);
        MakeXmlSafe(entry.Date);
        MakeXmlSafe(entry.Operator);
    }
    return day;
}

TemperatureDataMap XmlSafeDays(const TemperatureDataMap& days)
{
    TemperatureDataMap carried;
    for (const auto& [key, day] : days) {
        TemperatureData copy = day;
        // The key replaces the day's own Date before cleaning, and the day is filed again under
        // the cleaned date; if two keys clean to the same text, emplace keeps the first.
        copy.Date = key;
        copy = XmlSafeDay(std::move(copy));
        carried.emplace(copy.Date, std::move(copy));
    }
    return carried;
}

} // namespace kelvaro
