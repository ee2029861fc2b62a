/*
 * Four rewrites share one scanner. RewriteOutsideQuotes copies quoted runs untouched and hands
 * each position outside quotes to a callback, which appends the replacement and returns how many
 * characters it consumed. Three of the rewrites return the input unchanged when their trigger
 * character is absent.
 */
#include "db/StatementText.h"

#include "db/Database.h"

#include <functional>

namespace kelvaro
{

namespace
{

bool IsQuote(QChar c)
{
    return c == u'\'' || c == u'"' || c == u'`';
}

// Walks `sql` and lets `outside` rewrite the text outside quotes: it gets the
// position and appends what stands there, returning how many characters it took.
QString
RewriteOutsideQuotes(const QString& sql,
                     const std::function<qsizetype(const QString&, qsizetype, QString&)>& outside)
{
    QString out;
    out.reserve(sql.size());
    // Holds the opening quote character, and only the same character closes it. A doubled ''
    // therefore closes and reopens at once, which keeps its content copied as it is. An unclosed
    // quote copies the rest unchanged.
    QChar quote;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
            ++i;
        } else if (IsQuote(c)) {
            quote = c;
            out += c;
            ++i;
        } else {
            i += outside(sql, i, out);
        }
    }
    return out;
}

} // namespace

QString ApplyColonRule(const QString& sql)
{
    if (!sql.contains(QLatin1String("::")))
        return sql;
    return RewriteOutsideQuotes(sql, [](const QString& s, qsizetype i, QString& out) {
        out += s.at(i);
        // A pair consumes two characters and writes one colon; "a:::b" becomes "a::b", since the
        // third colon stands alone.
        return s.at(i) == u':' && i + 1 < s.size() && s.at(i + 1) == u':' ? 2 : 1;
    });
}

QString QuoteDateLiterals(const QString& sql)
{
    if (!sql.contains(u'#'))
        return sql;
    return RewriteOutsideQuotes(sql, [](const QString& s, qsizetype i, QString& out) {
        out += s.at(i) == u'#' ? QChar(u'\'') : s.at(i);
        return qsizetype(1);
    });
}

QString DropSquareBrackets(const QString& sql)
{
    if (!sql.contains(u'['))
        return sql;
    return RewriteOutsideQuotes(sql, [](const QString& s, qsizetype i, QString& out) {
        if (s.at(i) != u'[' && s.at(i) != u']')
            out += s.at(i);
        return qsizetype(1);
    });
}

QString WriteInValues(const QString& sql, const QStringList& values)
{
    // Counts the values used so far. A "?" beyond the last value stays as it is, values left over
    // are ignored, and a "?" inside quotes is never replaced. Example: "x=? and y=?" with {"a"}
    // gives "x='a' and y=?".
    qsizetype next = 0;
    return RewriteOutsideQuotes(sql, [&](const QString& s, qsizetype i, QString& out) {
        if (s.at(i) == u'?' && next < values.size())
            out += u'\'' + Quoted(values.at(next++)) + u'\'';
        else
            out += s.at(i);
        return qsizetype(1);
    });
}

} // namespace kelvaro
