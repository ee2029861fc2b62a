#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kelvaro
{

// Comma-separated text as spreadsheet programs read it: UTF-8 with a
// byte-order mark (without it they take Chinese text for the local code
// page), lines ended by CR LF, and a field that holds a comma, a semicolon
// (some locales' list separator), a quote or a line break put in quotes with
// its quotes doubled. A field that a
// spreadsheet would run as a formula (=, +, -, @ first; a number aside) gets
// an apostrophe before it.

// One field as it goes into a line.
QString CsvField(const QString& text);

// The whole text: the mark, then each line of `lines` (the header first).
QByteArray CsvDocument(const std::vector<QStringList>& lines);

// The same a piece at a time, for a document written as its rows come: the
// mark, then each line with its end.
QByteArray CsvMark();
QByteArray CsvLine(const QStringList& fields);

} // namespace kelvaro
