#pragma once
#include "db/PrintedPages.h"
#include "model/ChartContent.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace kelvaro
{

// Continued printing (续打): the pages of a chart not yet printed on paper,
// and the last printed page when it changed since.
struct ContinuedPages {
    std::vector<int> unprinted;
    std::optional<int> changed; // the last printed page, changed since it was printed
};

// What page `week` of the chart holds now, as a print's record keeps it.
PrintedPage PageAsPrinted(const ChartContent& chart, int week, const QString& by,
                          const QDateTime& when);

// The pages of the chart (its week count) against those printed.
ContinuedPages PagesToContinue(const ChartContent& chart,
                               const std::map<int, PrintedPage>& printed);

// Records the weeks printed now as they are now. A failure goes to the error
// log: the pages are on paper whatever the record says.
void RecordPrintedPages(Database& db, const ChartContent& chart, const std::vector<int>& weeks,
                        const QString& by);

// The weeks as the print audit names them: "第1至3周", "第2周", "第1、3周".
QString PrintedWeeksText(const std::vector<int>& weeks);

// The question asked before a changed page is printed again.
QString ReprintQuestion(int week);

} // namespace kelvaro
