#pragma once
// Chart days as a ward fills them in.
#include "model/TemperatureData.h"

#include <QDate>

namespace kelvaro::bench
{

// Every slot measured, the day's figures and one log entry.
TemperatureData FullDay(const QDate& date);
// `count` full days from `first` on.
TemperatureDataMap FullDays(const QDate& first, int count);

} // namespace kelvaro::bench
