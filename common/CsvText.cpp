#include "common/CsvText.h"

#include <algorithm>

namespace kelvaro
{

namespace
{

// A spreadsheet takes a cell that begins like this for a formula; the audit
// holds what anyone typed as a user code, so such text is kept as text.
bool LooksLikeFormula(const QString& text)
{
    static const QString starts = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !starts.contains(text.front()))
        return false;
    bool number = false;
    text.toDouble(&number);
    return !number;
}

} // namespace

QString CsvField(const QString& text)
{
    // A spreadsheet whose list separator is ";" splits at it too.
    static const QString special = QStringLiteral(",;\"\r\n");
    QString field = LooksLikeFormula(text) ? u'\'' + text : text;
    const bool quote =
        std::any_of(field.begin(), field.end(), [](QChar c) { return special.contains(c); });
    if (!quote)
        return field;
    return u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QByteArray CsvMark()
{
    return QByteArrayLiteral("\xEF\xBB\xBF");
}

QByteArray CsvLine(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& text : fields)
        quoted << CsvField(text);
    return quoted.join(u',').toUtf8() + "\r\n";
}

QByteArray CsvDocument(const std::vector<QStringList>& lines)
{
    QByteArray document = CsvMark();
    for (const QStringList& line : lines)
        document += CsvLine(line);
    return document;
}

} // namespace kelvaro
