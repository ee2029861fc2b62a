/*
 * Spells a clock text as Chinese hour and minute words, reading both numbers with ClockNumber. An
 * unreadable hour is taken as 2, and an unreadable minute gives an empty result.
 */
#include "render/ClockNumber.h"
#include "render/PageDrawing.h"

namespace kelvaro
{

namespace
{

QString Digit(int digit)
{
    // Indexed by the digit itself, so the digit must be 0 to 9.
    static const char16_t digits[] = u"零一二三四五六七八九";
    return QString(QChar(digits[digit]));
}

QString HourPart(int hour)
{
    if (hour == 0)
        return QStringLiteral("零点");
    QString text;
    const int tens = hour / 10;
    // 10 to 19 begin with 十 alone, 20 and above with a digit before it: 10 becomes 十点 and 21
    // becomes 二十一点.
    if (tens >= 2)
        text += Digit(tens);
    if (tens >= 1)
        text += u'十';
    if (hour % 10)
        text += Digit(hour % 10);
    return text + u'点';
}

QString MinutePart(int minute)
{
    if (minute == 0)
        return QString();
    QString text;
    const int tens = minute / 10;
    // Minutes 10 to 19 begin with 十; minutes under 10 take a leading 零: 5 becomes 零五分 and 30
    // becomes 三十分.
    if (tens != 1)
        text += Digit(tens);
    if (tens > 0)
        text += u'十';
    if (minute % 10)
        text += Digit(minute % 10);
    return text + u'分';
}

} // namespace

QString ToChineseTime(const QString& time)
{
    const int hour = ClockNumber(time).value_or(2);
    const qsizetype colon = time.indexOf(u':');
    // Without a colon, the minutes are read from the start of the text.
    const auto minute = ClockNumber(time, colon < 0 ? 0 : colon + 1);
    if (!minute)
        return QString();
    return HourPart(hour) + MinutePart(*minute);
}

} // namespace kelvaro
