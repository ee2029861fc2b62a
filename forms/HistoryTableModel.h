#pragma once
#include "model/HistoryLine.h"

#include <QAbstractTableModel>

namespace kelvaro
{

// The lines of a chart's history for a read-only grid, one row each, in the
// columns HistoryColumns names. A whole chart's history can run to tens of
// thousands of lines: the grid asks only for the rows it shows.
class HistoryTableModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetLines(HistoryLineVec lines);
    const HistoryLineVec& Lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    HistoryLineVec lines_;
    QStringList columns_ = HistoryColumns();
};

} // namespace kelvaro
