#pragma once
#include "model/TemperatureData.h"

#include <QByteArray>

namespace kelvaro
{

// One day as the chart document writes it: its <Group> element, the lines
// and tabs inside as in the document, code page bytes. What a chart kept of a
// day before and after a change.
QByteArray DayGroup(const QString& date, const TemperatureData& day);
// The day of a group DayGroup wrote; false for an empty text (no day) and for
// a text that is not exactly one whole day.
bool ReadDayGroup(const QByteArray& group, TemperatureData& day);

} // namespace kelvaro
