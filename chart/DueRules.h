#pragma once
#include "db/DueParameters.h"
#include "model/TemperatureData.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvaro
{

// How often a patient is to be measured on a day, and by which rule: the
// rule asking for the most times, the first in the rules' order on a tie
// (预警, 高热, 发热, 术后, 新入院, 常规). No rule: 0 times, no reason.
// 预警 asks for every slot when the latest complete early warning score of
// the day or the day before is at 密切观察 (MEWS) or 低中危 (NEWS2) or above;
// its reason names the score ("预警 MEWS 5").
struct DueVerdict {
    int times = 0;
    QString reason;
    bool operator==(const DueVerdict&) const = default;
};

// The verdict for an in-hospital patient admitted on `admitted` on `day`,
// from his chart's days up to that day; `startHour` places the slots of the
// scores (before or after noon).
DueVerdict DueOnDay(const DueParameters& parameters, const TemperatureDataMap& days,
                    const QDate& admitted, const QDate& day, int startHour = 2);

// Whether `times` a day asks for a measurement in the slot: 1 at 14:00, 2 at
// 06:00 and 14:00, 4 at 06:00, 10:00, 14:00 and 18:00, 6 in every slot; a
// clock hour falls in the slot that begins at most three hours before it.
bool DueInSlot(int times, int startHour, int slot);

// Whether the slot of `day` holds a temperature (腋表, 口表 or 肛表).
bool SlotHasTemperature(const TemperatureDataMap& days, const QDate& day, int slot);

// A chart slot: its day and its number 0 to 5.
struct ChartSlot {
    QDate day;
    int slot = 0;
};
// The slot that holds `moment`: a chart day runs from its start hour to the
// next day's, so the hours before the start hour belong to the day before.
ChartSlot SlotHolding(int startHour, const QDateTime& moment);
// The slot whose clock hour is `hour`; none when no slot begins at that hour.
std::optional<int> SlotOfHour(int startHour, int hour);

} // namespace kelvaro
