#pragma once
#include "model/TemperatureData.h"

#include <QString>
#include <vector>

namespace kelvaro
{

// One item of a day that differs between two versions of it, named as the
// entry dialog names it ("6点 腋表", "体重"), with both values as shown.
struct DayDifference {
    QString item;
    QString stored;
    QString typed;
};

// The items the entry dialog has controls for that differ between `stored`
// and `typed`, slots in page order, then the daily values. The ventilator
// flag compares by its meaning and reads "是" or "否".
std::vector<DayDifference> DayDifferences(const TemperatureData& stored,
                                          const TemperatureData& typed, int startHour);

} // namespace kelvaro
