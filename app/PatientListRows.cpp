#include "app/PatientListRows.h"

#include <QSqlRecord>

namespace kelvaro
{

// Only what is shown changes: the record of a row keeps the stored texts.
QVariant PatientListRows::data(const QModelIndex& item, int role) const
{
    const QVariant value = QSqlQueryModel::data(item, role);
    const QSqlRecord columns = record();
    if (role != Qt::DisplayRole || item.column() != columns.indexOf(QStringLiteral("Age")))
        return value;
    const QString age = value.toString();
    const QString unit =
        QSqlQueryModel::data(item.siblingAtColumn(columns.indexOf(QStringLiteral("AgeUnit"))))
            .toString();
    return age.isEmpty() || age.endsWith(unit) ? age : age + unit;
}

} // namespace kelvaro
