#pragma once
#include "chart/DueRules.h"

#include <QString>
#include <map>

namespace kelvaro
{

// The chart slot a command's --date and --slot name: the slot holding now
// unless they say otherwise (`slotGiven` tells whether --slot did). False
// with the reason for a date that is not one or an hour no slot begins at.
bool ParseChartSlot(const std::map<QString, QString>& values, int startHour, ChartSlot& slot,
                    bool& slotGiven, QString* error = nullptr);

} // namespace kelvaro
