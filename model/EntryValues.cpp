/*
 * Maps slots to clock hours and blood pressure fields, and reads or writes the stored ventilator
 * flag text.
 */
#include "model/EntryValues.h"

namespace kelvaro
{

int SlotHour(int startHour, int slot)
{
    // The second modulo keeps negative sums in 0 to 23: a start hour of -2 at slot 0 gives 22.
    return ((startHour + 4 * slot) % 24 + 24) % 24;
}

QString SlotCaption(int startHour, int slot)
{
    const int hour = SlotHour(startHour, slot);
    return QString::number(hour == 0 ? 24 : hour);
}

QString TemperatureData::*SlotBloodPressure(int startHour, int slot)
{
    const int hour = SlotHour(startHour, slot);
    // Hour 0 is excluded so that midnight takes 下午血压.
    return hour != 0 && hour < 12 ? &TemperatureData::XY1 : &TemperatureData::XY2;
}

bool VentilatorInUse(const QString& stored)
{
    if (stored.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double value = stored.trimmed().toDouble(&number);
    return number && value != 0;
}

QString VentilatorText(bool inUse)
{
    return inUse ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace kelvaro
