#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace kelvaro
{

// The engines: the local SQLite file and the two database servers.
enum class Engine { SQLite, PostgreSQL, SQLServer };

// How SQL text is written for one engine. The server engines use
// single-quoted literals; the local file uses "#" and doubled colons, which
// the statement layer turns back into single colons.
struct Dialect {
    QString DateQuote;
    QString DateTimeFormat;
    QString DayStartSuffix;
    QString DayEndSuffix;
    QString PatientSource;      // where patient lists read from
    QString EmptyDocumentValue; // literal for the chart of a new chart row
};

// The server engines share one dialect. A Database gives its own as dialect().
const Dialect& DialectFor(Engine engine);

// DateQuote + value in DateTimeFormat + DateQuote.
QString DateTimeLiteral(const Dialect& dialect, const QDateTime& value);
// The period from the start of `from` to the end of `to`:
// "<quote>from start<quote> and <quote>to end<quote>".
QString PeriodLiteral(const Dialect& dialect, const QDate& from, const QDate& to);

} // namespace kelvaro
