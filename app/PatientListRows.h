#pragma once
#include <QSqlQueryModel>

namespace kelvaro
{

// The patient list's rows as its statement reads them, the 年龄 column
// shown with its unit (8月, 5天, 45岁): a bare number reads as years.
class PatientListRows : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& item, int role = Qt::DisplayRole) const override;
};

} // namespace kelvaro
