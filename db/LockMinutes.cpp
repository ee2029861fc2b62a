/*
 * Reads, checks and writes the lock delay kept as one tblSystemConfig parameter, and gives init-db
 * the row with its default.
 */
#include "db/LockMinutes.h"

#include "db/SystemParameters.h"

#include <QRegularExpression>

namespace kelvaro
{

namespace
{

const QString LockMinutesItem = QStringLiteral("自动锁定时间");

} // namespace

bool ReadLockMinutes(Database& db, int& minutes, QString* error)
{
    // Set first, so a failed read, a missing row or an unusable value leaves the default.
    minutes = DefaultLockMinutes;
    std::map<QString, QString> values;
    if (!ReadParameterTexts(db, {LockMinutesItem}, values, error))
        return false;
    if (values.contains(LockMinutesItem))
        minutes = TypedLockMinutes(values[LockMinutesItem].trimmed()).value_or(minutes);
    return true;
}

std::optional<int> TypedLockMinutes(const QString& typed)
{
    // One to four digits, so toInt cannot overflow and signs, spaces or empty text fail: "1440"
    // gives 1440, while "1441" and "00030" give none.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (!digits.match(typed).hasMatch())
        return std::nullopt;
    const int minutes = typed.toInt();
    return minutes <= LongestLockMinutes ? std::optional<int>(minutes) : std::nullopt;
}

bool WriteLockMinutes(Database& db, int minutes, QString* error)
{
    return WriteParameter(db, LockMinutesItem, QString::number(minutes), error);
}

QString LockMinutesRow()
{
    return QStringLiteral("insert into tblSystemConfig (ItemName, ItemValue) values ('%1', '%2')")
        .arg(LockMinutesItem)
        .arg(DefaultLockMinutes);
}

} // namespace kelvaro
