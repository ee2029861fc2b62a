#include "common/CsvText.h"

#include "common/ReportError.h"

#include <QSaveFile>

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
    static const QString special = QStringLiteral(",\"\r\n");
    QString field = LooksLikeFormula(text) ? u'\'' + text : text;
    const bool quote =
        std::any_of(field.begin(), field.end(), [](QChar c) { return special.contains(c); });
    if (!quote)
        return field;
    return u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QByteArray CsvDocument(const std::vector<QStringList>& lines)
{
    QByteArray document("\xEF\xBB\xBF");
    for (const QStringList& line : lines) {
        QStringList fields;
        for (const QString& text : line)
            fields << CsvField(text);
        document += fields.join(u',').toUtf8() + "\r\n";
    }
    return document;
}

bool WriteCsvFile(const QString& path, const QByteArray& document, QString* error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(document) == document.size() && file.commit())
        return true;
    return ReportError(QStringLiteral("不能写入文件 %1：%2").arg(path, file.errorString()), error);
}

} // namespace kelvaro
