#pragma once
#include "model/TemperatureData.h"

namespace kelvaro
{

// The day as a chart document carries it, and so reads back after being
// written: every text without the characters a document leaves out.
TemperatureData CarriedDay(TemperatureData day);
// The days as a chart document carries them: each day also named by its key,
// which the document files it under.
TemperatureDataMap CarriedDays(const TemperatureDataMap& days);

} // namespace kelvaro
