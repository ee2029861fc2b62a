/*
 * Turns chart pages into the generic PDF writer's input. Each overload builds a PdfPages with a
 * title, the layout's page size, a page count and a callback that draws the page for an index with
 * DrawPrintedPage. The page size is widened by the offset only when OffsetPage is set. It then
 * hands the PdfPages to WritePdfFile, which calls the callback while these locals are still alive.
 */
#include "render/WriteChartPdf.h"

#include "model/ChartContent.h"
#include "render/ChartLayout.h"
#include "render/PdfFile.h"
#include "render/PrintScale.h"

namespace kelvaro
{

bool WriteChartPdf(const ChartContent& chart, int pages, const ChartPageSettings& settings,
                   const QString& file, QString* error)
{
    // Pages 1 to `pages`, with no progress reporting.
    return WriteChartPdf(chart, 1, pages, settings, file, error);
}

bool WriteChartPdf(const ChartContent& chart, int first, int last,
                   const ChartPageSettings& settings, const QString& file, QString* error,
                   const ChartPrintProgress& progress)
{
    const ChartLayout layout(settings.OffsetPage ? settings.Offset : 0);
    // The count is last − first + 1, and index 0 maps back to `first`: pages 3 to 5 give three PDF
    // pages that draw pages 3, 4 and 5.
    const PdfPages pages{QStringLiteral("体温单 %1 住院号 %2").arg(chart.Name, chart.SerialNumber),
                         QSize(layout.W, layout.H), last - first + 1,
                         [&](QPainter& device, int index) {
                             DrawPrintedPage(device, chart, first + index, settings);
                         }};
    return WritePdfFile(file, pages, error, progress);
}

bool WriteChartWeeksPdf(const std::vector<ChartWeek>& pages, const QString& title,
                        const ChartPageSettings& settings, const QString& file, QString* error,
                        const ChartPrintProgress& progress)
{
    const ChartLayout layout(settings.OffsetPage ? settings.Offset : 0);
    const PdfPages pdf{title, QSize(layout.W, layout.H), int(pages.size()),
                       [&](QPainter& device, int index) {
                           // Each entry carries its own chart and week, so one file can hold pages
                           // of different charts.
                           const ChartWeek& page = pages[size_t(index)];
                           DrawPrintedPage(device, *page.chart, page.week, settings);
                       }};
    return WritePdfFile(file, pdf, error, progress);
}

} // namespace kelvaro
