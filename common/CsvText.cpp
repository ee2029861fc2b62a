#include "common/CsvText.h"

namespace kelvaro
{

QString CsvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString CsvRecord(const QStringList& fields)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString& field : fields)
        written << CsvField(field);
    return written.join(u',') + QStringLiteral("\r\n");
}

QByteArray CsvStart()
{
    return QByteArrayLiteral("\xEF\xBB\xBF");
}

} // namespace kelvaro
