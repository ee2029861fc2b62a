#pragma once
#include "model/EarlyWarning.h"

#include <QColor>
#include <QString>

namespace kelvaro
{

// How the entry dialog and the ward round show an early warning score: the
// colour of its level, and its items' points as a tooltip (with the items
// missing when it is incomplete).
QColor WarningColour(WarningLevel level);
QString WarningTip(const EarlyWarningScore& score);

} // namespace kelvaro
