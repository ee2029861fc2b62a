/*
 * Holds the two dialects as function-local statics, built on the first call, and composes date
 * literals from them. SQLite gets the local dialect; PostgreSQL and SQL Server both get the server
 * dialect.
 */
#include "db/Dialect.h"

namespace kelvaro
{

const Dialect& DialectFor(Engine engine)
{
    static const Dialect server{QStringLiteral("'"),
                                QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                QStringLiteral(" 00:00:00"),
                                QStringLiteral(" 23:59:59"),
                                QStringLiteral("ViewInPatientInfo"),
                                QStringLiteral("''")};
    static const Dialect local{QStringLiteral("#"),
                               QStringLiteral("yyyy-MM-dd HH::mm::ss"),
                               QStringLiteral(" 00::00::00"),
                               QStringLiteral(" 23::59::59"),
                               QStringLiteral("tblInPatientInfo"),
                               QStringLiteral("null")};
    return engine == Engine::SQLite ? local : server;
}

QString DateTimeLiteral(const Dialect& dialect, const QDateTime& value)
{
    // The format is applied as written, so on the local dialect a time of 09:10:00 comes out as
    // 09::10::00 between # signs.
    return dialect.DateQuote + value.toString(dialect.DateTimeFormat) + dialect.DateQuote;
}

QString PeriodLiteral(const Dialect& dialect, const QDate& from, const QDate& to)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    // Only the day of each bound is used. The suffixes stretch the range over the whole of both
    // days, so equal `from` and `to` give that day's first and last second.
    return dialect.DateQuote + from.toString(format) + dialect.DayStartSuffix + dialect.DateQuote +
           QStringLiteral(" and ") + dialect.DateQuote + to.toString(format) +
           dialect.DayEndSuffix + dialect.DateQuote;
}

} // namespace kelvaro
