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

// Which items of a day are compared.
enum class DayItems {
    // What the entry dialog's controls hold: a day typed there against the stored one.
    Entry,
    // What the chart keeps of a day: an event's time counts only with its
    // event (the pickers always hold one), and the values the dialog has no
    // control for count too, under their names in the document ("CHTS").
    Record,
};

// The items that differ between `stored` and `typed`, slots in page order,
// then the daily values. The ventilator flag compares by its meaning and
// reads "是" or "否".
std::vector<DayDifference> DayDifferences(const TemperatureData& stored,
                                          const TemperatureData& typed, int startHour,
                                          DayItems items = DayItems::Entry);

} // namespace kelvaro
