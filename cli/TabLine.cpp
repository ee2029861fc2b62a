/*
 * Joins fields with tabs and a closing newline, each tab, CR or LF inside a field made a space.
 */
#include "cli/TabLine.h"

#include <QRegularExpression>

namespace kelvaro
{

QString TabLine(QStringList fields)
{
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]"));
    for (QString& field : fields)
        field.replace(breaks, QStringLiteral(" "));
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace kelvaro
