#pragma once
#include "model/TemperatureData.h"

namespace kelvaro
{

// The day made safe for the chart document, so that it reads back as written:
// every text without the characters XML cannot hold.
TemperatureData XmlSafeDay(TemperatureData day);
// The days made safe for the chart document: each day also named by its key,
// which the document files it under.
TemperatureDataMap XmlSafeDays(const TemperatureDataMap& days);

} // namespace kelvaro
