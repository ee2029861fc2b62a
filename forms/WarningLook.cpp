/*
 * Gives each warning level a fixed colour, with Routine and any other level pale green. The
 * tooltip lists the missing items only when the score is incomplete.
 */
#include "forms/WarningLook.h"

namespace kelvaro
{

QColor WarningColour(WarningLevel level)
{
    switch (level) {
    case WarningLevel::Watch:
        return {255, 235, 140};
    case WarningLevel::Doctor:
        return {255, 180, 100};
    case WarningLevel::Emergency:
        return {235, 90, 90};
    case WarningLevel::Routine:
        break;
    }
    return {210, 240, 210};
}

QString WarningTip(const EarlyWarningScore& score)
{
    QStringList lines;
    if (!score.Complete())
        lines << score.Brief();
    if (!score.points.empty())
        lines << score.PointsText();
    // Empty for a complete score with no points.
    return lines.join(u'\n');
}

} // namespace kelvaro
