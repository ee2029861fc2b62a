#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvaro
{

// CSV as spreadsheets read it: UTF-8 after a byte-order mark, records ending
// in CR LF, a field in double quotes (doubled inside) when it holds a comma,
// a double quote or a line break.
QString CsvField(const QString& text);
QString CsvRecord(const QStringList& fields);
// The bytes that begin a CSV file.
QByteArray CsvStart();

} // namespace kelvaro
