/*
 * Builds chart days with fixed values that are easy to recognise, either one day or a run of
 * consecutive dates keyed by their date text.
 */
#include "support/ChartDays.h"

namespace kelvaro::bench
{

TemperatureData FullDay(const QDate& date)
{
    TemperatureData day;
    day.Date = date.toString(QStringLiteral("yyyy-MM-dd"));
    for (int slot = 0; slot < SlotCount; ++slot) {
        // Slot 0 gets 36.3 and 80 and slot 3 gets 36.6 and 83; event times run 2:00, 6:00, 10:00,
        // four hours apart.
        day.YB[slot] = QStringLiteral("36.%1").arg(slot + 3);
        day.MB[slot] = QStringLiteral("8%1").arg(slot);
        day.HX[slot] = QStringLiteral("18");
        day.EventTime[slot] = day.EventTime2[slot] = QStringLiteral("%1:00").arg(slot * 4 + 2);
        day.HXJ[slot] = QStringLiteral("FALSE");
    }
    day.XY1 = QStringLiteral("120/80");
    day.DBCS = QStringLiteral("1");
    day.OperationLog.push_back(
        {QStringLiteral("1"), day.Date + QStringLiteral(" 08:00:00"), QStringLiteral("nurse1")});
    return day;
}

TemperatureDataMap FullDays(const QDate& first, int count)
{
    TemperatureDataMap days;
    // A count of zero or less gives an empty map.
    for (int i = 0; i < count; ++i) {
        TemperatureData day = FullDay(first.addDays(i));
        days.emplace(day.Date, std::move(day));
    }
    return days;
}

} // namespace kelvaro::bench
