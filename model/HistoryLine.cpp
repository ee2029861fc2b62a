/*
 * Turns history lines into the texts of list columns and into a CSV document whose first row holds
 * the column titles.
 */
#include "model/HistoryLine.h"

#include "common/CsvText.h"

namespace kelvaro
{

QStringList HistoryColumns()
{
    return {QStringLiteral("时间"), QStringLiteral("操作员"), QStringLiteral("操作"),
            QStringLiteral("日期"), QStringLiteral("项目"),   QStringLiteral("原值"),
            QStringLiteral("新值")};
}

QStringList HistoryCells(const HistoryLine& line)
{
    return {line.time, line.operatorName, line.action, line.date,
            line.item, line.before,       line.after};
}

QByteArray HistoryCsv(const HistoryLineVec& lines)
{
    // The titles row comes first, so the reserve counts one more row than there are lines.
    std::vector<QStringList> rows{HistoryColumns()};
    rows.reserve(lines.size() + 1);
    for (const HistoryLine& line : lines)
        rows.push_back(HistoryCells(line));
    return CsvDocument(rows);
}

} // namespace kelvaro
