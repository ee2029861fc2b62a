/*
 * Reads and writes HL7 date-times. Reading checks the text against one pattern, fills any missing
 * parts with defaults and brings an offset to local time. Writing gives the time to the second
 * plus its offset.
 */
#include "interop/Hl7Time.h"

#include "interop/UtcOffset.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace kelvaro
{

QDateTime ReadHl7DateTime(const QString& text, int minimumDigits)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4,14})(?:\\.\\d{1,4})?(?:([+-])(\\d{2})(\\d{2}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    const QString digits = match.captured(1);
    if (!match.hasMatch() || digits.size() % 2 != 0 || digits.size() < minimumDigits)
        return {};
    // Two digits starting at `from`, or the fallback when the text stops before them: "201503"
    // gives day 1 and 00:00:00.
    const auto part = [&digits](int from, int fallback) {
        return digits.size() > from ? digits.mid(from, 2).toInt() : fallback;
    };
    const QDate date(digits.left(4).toInt(), part(4, 1), part(6, 1));
    const QTime time(part(8, 0), part(10, 0), part(12, 0));
    if (!date.isValid() || !time.isValid())
        return {};
    if (match.captured(2).isEmpty())
        return QDateTime(date, time);
    const int minutes = match.captured(3).toInt() * 60 + match.captured(4).toInt();
    // QTimeZone takes seconds east of UTC: "+0800" gives 480 minutes, so 28800 seconds.
    const int offset = (match.captured(2) == u"-" ? -60 : 60) * minutes;
    return QDateTime(date, time, QTimeZone(offset)).toLocalTime();
}

QString Hl7DateTime(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyyMMddHHmmss")) + UtcOffsetText(when);
}

} // namespace kelvaro
