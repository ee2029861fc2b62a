#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace kelvaro
{

// One changed item of a chart day, as the chart's history lists it.
struct HistoryLine {
    QString time;         // of the change, "yyyy-MM-dd HH:mm:ss"
    QString operatorName; // who made it
    QString action; // 录入, 修改, 批量录入, 导入, 清除, 删除病人, 住院号变更
    QString date;   // the chart day, "yyyy-MM-dd"
    QString item;   // as a nurse names it: "14点 腋表", "上午血压"
    QString before; // "（空）" for no value
    QString after;
    bool operator==(const HistoryLine&) const = default;
};
using HistoryLineVec = std::vector<HistoryLine>;

// The column titles of the list, in order, and a line's texts in that order.
QStringList HistoryColumns();
QStringList HistoryCells(const HistoryLine& line);
// The lines as a CSV document (common/CsvText.h), the titles first.
QByteArray HistoryCsv(const HistoryLineVec& lines);

// A list of lines for the patient's file: whose chart, which days.
struct HistoryReport {
    QString patient; // "住院号 … 姓名 …"
    QString period;  // the days listed
    HistoryLineVec lines;
};

} // namespace kelvaro
