/*
 * Formats the offset from UTC, taken in whole minutes, as a sign, padded hours, the separator and
 * padded minutes.
 */
#include "interop/UtcOffset.h"

#include <cstdlib>

namespace kelvaro
{

QString UtcOffsetText(const QDateTime& when, const QString& separator)
{
    const int minutes = when.offsetFromUtc() / 60;
    // The absolute value is split, so -330 minutes gives "-05" and "30".
    return QStringLiteral("%1%2%3%4")
        .arg(QChar(minutes < 0 ? u'-' : u'+'))
        .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(std::abs(minutes) % 60, 2, 10, QLatin1Char('0'));
}

} // namespace kelvaro
