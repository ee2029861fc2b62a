/*
 * Keeps the shared settings as ItemName/ItemValue rows of tblSystemConfig. ReadSystemParameters
 * fetches both items in one query through ReadParameterTexts and converts them, falling back to
 * the struct's defaults. Start-hour text is checked in two ways: StartHourFromText for stored
 * values and TypedStartHour for input. Every write goes through WriteParameter, which looks for
 * the row and then updates it or inserts one.
 */
#include "db/SystemParameters.h"

#include "db/RowExists.h"

#include <QRegularExpression>

#include <optional>

namespace kelvaro
{

namespace
{

const QString StartTimeItem = QStringLiteral("体温单起始时间");
const QString PrintModeItem = QStringLiteral("体温单打印模式");

// "7" gives 7; "abc" or an empty text gives no value.
std::optional<int> Number(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

SystemParameters ReadSystemParameters(Database& db)
{
    SystemParameters parameters;
    std::map<QString, QString> values;
    // A failed read returns the defaults and drops the error.
    if (!ReadParameterTexts(db, {StartTimeItem, PrintModeItem}, values))
        return parameters;
    if (values.contains(StartTimeItem))
        parameters.StartHour = StartHourFromText(values[StartTimeItem]);
    if (values.contains(PrintModeItem))
        parameters.PrintMode = Number(values[PrintModeItem]).value_or(parameters.PrintMode);
    return parameters;
}

// An hour outside the day would label the slots 25, 29 ... or below zero.
int StartHourFromText(const QString& text)
{
    const std::optional<int> hour = Number(text);
    // "5" gives 5, while "24", "-1" and "" all give 2.
    return hour && *hour >= 0 && *hour < 24 ? *hour : 2;
}

std::optional<int> TypedStartHour(const QString& typed)
{
    // Digits only, so signs and spaces are rejected before conversion; "07" gives 7, while "24"
    // and "123" give no value.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    const std::optional<int> hour = digits.match(typed).hasMatch() ? Number(typed) : std::nullopt;
    return hour && *hour < 24 ? hour : std::nullopt;
}

bool ReadStartTime(Database& db, QString& value, QString* error)
{
    Rows rows;
    if (!db.Select("select ItemValue from [tblSystemConfig] where ItemName='" + StartTimeItem + "'",
                   rows, error))
        return false;
    // With several rows the first one returned is used, whereas ReadParameterTexts keeps the last.
    value = rows.empty() ? QString() : rows.front().text(QStringLiteral("ItemValue"));
    return true;
}

bool WriteStartTime(Database& db, const QString& typed, QString* error)
{
    return WriteParameter(db, StartTimeItem, typed, error);
}

// Of two rows of one item the later read wins.
bool ReadParameterTexts(Database& db, const QStringList& names, std::map<QString, QString>& values,
                        QString* error)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('\'') + Quoted(name) + QLatin1Char('\'');
    Rows rows;
    if (!db.Select("select ItemName,ItemValue from [tblSystemConfig] \t\t\twhere ItemName in (" +
                       quoted.join(QLatin1Char(',')) + ")",
                   rows, error))
        return false;
    // insert_or_assign makes a later row of the same item replace an earlier one.
    for (const Row& row : rows)
        values.insert_or_assign(row.text(QStringLiteral("ItemName")),
                                row.text(QStringLiteral("ItemValue")));
    return true;
}

bool WriteParameter(Database& db, const QString& name, const QString& value, QString* error)
{
    // `exists` picks between updating every row of the item and inserting the first one.
    bool exists = false;
    const QString item = Quoted(name);
    if (!RowExists(db, "select SerialNo from tblSystemConfig where ItemName='" + item + "'", exists,
                   error))
        return false;
    const QString text = Quoted(value);
    return db.Exec(exists ? "update tblSystemConfig Set ItemValue='" + text + "' where ItemName='" +
                                item + "'"
                          : "insert into tblSystemConfig(ItemName,ItemValue) values('" + item +
                                "','" + text + "');",
                   error);
}

} // namespace kelvaro
