#pragma once
#include "model/TemperatureData.h"

namespace kelvaro
{

// The day as a chart document carries it, and so reads back after being
// written: every text without the characters a document leaves out.
TemperatureData CarriedDay(TemperatureData day);

} // namespace kelvaro
