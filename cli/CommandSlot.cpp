/*
 * Turns a command's --date and --slot options into a chart slot, starting from the slot that holds
 * the current time and changing only what the options give. A date that is not one, or an hour at
 * which no slot begins, ends the parse with a message for the user.
 */
#include "cli/CommandSlot.h"

#include "common/ReportError.h"
#include "model/EntryValues.h"

#include <QDateTime>

namespace kelvaro
{

bool ParseChartSlot(const std::map<QString, QString>& values, int startHour, ChartSlot& slot,
                    bool& slotGiven, QString* error)
{
    // The defaults are set first, so --date alone keeps the slot index that holds now, on the
    // given day.
    slot = SlotHolding(startHour, QDateTime::currentDateTime());
    if (const auto date = values.find(QStringLiteral("--date")); date != values.end()) {
        slot.day = QDate::fromString(date->second, QStringLiteral("yyyy-MM-dd"));
        if (!slot.day.isValid())
            return ReportError(
                QStringLiteral("--date 须为 yyyy-MM-dd 格式的日期，而不是 %1").arg(date->second),
                error);
    }
    const auto hour = values.find(QStringLiteral("--slot"));
    // slotGiven is set before the hour is checked, so it is also true when --slot is refused.
    slotGiven = hour != values.end();
    if (!slotGiven)
        return true;
    bool number = false;
    // toInt yields 0 for text that is no number, and SlotOfHour might accept 0, so `number` is
    // checked as well.
    const std::optional<int> found = SlotOfHour(startHour, hour->second.toInt(&number));
    if (!number || !found) {
        QStringList hours;
        for (int i = 0; i < SlotCount; ++i)
            hours << SlotCaption(startHour, i);
        return ReportError(QStringLiteral("--slot %1 不是体温单的时间点（%2）")
                               .arg(hour->second, hours.join(QStringLiteral(", "))),
                           error);
    }
    slot.slot = *found;
    return true;
}

} // namespace kelvaro
