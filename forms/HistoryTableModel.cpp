/*
 * Presents history lines as a flat table whose cells come from HistoryCells and whose headers come
 * from columns_; SetLines replaces the whole list inside a model reset.
 */
#include "forms/HistoryTableModel.h"

namespace kelvaro
{

void HistoryTableModel::SetLines(HistoryLineVec lines)
{
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no child rows.
    return parent.isValid() ? 0 : int(lines_.size());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= lines_.size())
        return {};
    // value gives an empty QVariant for a column beyond the line's cells.
    return HistoryCells(lines_[size_t(index.row())]).value(index.column());
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return columns_.value(section);
}

} // namespace kelvaro
