/*
 * Reads the parameter for the number of days after discharge before archiving from
 * tblSystemConfig, and gives the insert that stores the default.
 */
#include "db/ArchiveDays.h"

#include "db/SystemParameters.h"

#include <QRegularExpression>

namespace kelvaro
{

namespace
{

const QString ArchiveDaysItem = QStringLiteral("出院自动归档天数");

} // namespace

bool ReadArchiveDays(Database& db, int& days, QString* error)
{
    days = 0;
    std::map<QString, QString> values;
    if (!ReadParameterTexts(db, {ArchiveDaysItem}, values, error))
        return false;
    // One to five digits after trimming: "30" gives 30, while "-1", "7d" or an empty value leave
    // 0. Five digits cannot overflow an int.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString stored =
        values.contains(ArchiveDaysItem) ? values[ArchiveDaysItem].trimmed() : QString();
    if (digits.match(stored).hasMatch())
        days = stored.toInt();
    return true;
}

QString ArchiveDaysRow()
{
    return QStringLiteral("insert into tblSystemConfig (ItemName, ItemValue) values ('%1', '%2')")
        .arg(ArchiveDaysItem)
        .arg(DefaultArchiveDays);
}

} // namespace kelvaro
