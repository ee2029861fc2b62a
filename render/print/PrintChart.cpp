/*
 * Chooses printers and sends chart weeks to them, either all in one job or in one job per page,
 * and paints the same sheets for the preview without any job. RunPages turns a run's page range
 * into a ChartWeek list. PrintChartPages picks the path from oneJob and collects printed pages and
 * failures in a ChartPrintOutcome. Progress is asked before each page with the number of pages
 * done, and is given the full count at the end unless the run was cancelled.
 */
#include "render/print/PrintChart.h"

#include "render/PrintScale.h"
#include "render/print/PrintJob.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace kelvaro
{

namespace
{

// The pages of a run, each a week of the one chart.
std::vector<ChartWeek> RunPages(const ChartContent& chart, const ChartPrintRun& run)
{
    std::vector<ChartWeek> pages;
    for (int page = run.first; page <= run.last; ++page)
        pages.push_back({&chart, page});
    return pages;
}

void PrintJobPerPage(QPrinter& printer, const ChartContent& chart, const ChartPrintRun& run,
                     const ChartPrintProgress& progress, ChartPrintOutcome& outcome)
{
    for (int page = run.first; page <= run.last; ++page) {
        // The number passed is the count of pages done: in a run from 3 to 5, page 4 passes 1.
        if (!Continue(progress, page - run.first)) {
            outcome.cancelled = true;
            return;
        }
        // A fresh job for each page, so a failure is recorded against that page alone and the loop
        // goes on.
        PrintJob job(printer);
        QString error;
        if (!job.Begin(run.title, &error)) {
            outcome.failures.push_back({page, error});
            continue;
        }
        DrawPrintedPage(job.Painter(), chart, page, run.settings);
        if (job.End(&error))
            outcome.printed.push_back(page);
        else
            outcome.failures.push_back({page, error});
    }
}

} // namespace

bool SelectChartPrinter(QPrinter& printer, const QString& name)
{
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    if (installed.isEmpty())
        return false;
    // The choice falls back from the given or current name, to the system default, to the first
    // installed printer.
    QString chosen = name.isEmpty() ? printer.printerName() : name;
    if (!installed.contains(chosen))
        chosen = QPrinterInfo::defaultPrinterName();
    if (!installed.contains(chosen))
        chosen = installed.front();
    printer.setPrinterName(chosen);
    return true;
}

void PaintChartPages(QPrinter& printer, const ChartContent& chart, const ChartPrintRun& run)
{
    PaintChartWeeks(printer, RunPages(chart, run), run.settings);
}

void PaintChartWeeks(QPrinter& printer, const std::vector<ChartWeek>& pages,
                     const ChartPageSettings& settings)
{
    UseWholeSheet(printer);
    QPainter painter(&printer);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        DrawPrintedPage(painter, *pages[i].chart, pages[i].week, settings);
    }
}

// All pages in one job, a new sheet between pages.
void PrintChartWeeks(QPrinter& printer, const std::vector<ChartWeek>& pages,
                     const ChartPageSettings& settings, const QString& title,
                     ChartPrintOutcome& outcome, const ChartPrintProgress& progress)
{
    PrintJob job(printer);
    QString error;
    // An empty list returns with nothing recorded, neither printed pages nor failures.
    if (pages.empty())
        return;
    if (!job.Begin(title, &error)) {
        // A job that cannot begin is charged to the first sheet's week.
        outcome.failures.push_back({pages.front().week, error});
        return;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!Continue(progress, int(i))) {
            outcome.cancelled = true;
            return; // the job aborts as it goes
        }
        // A failed sheet break ends the run and is charged to the week that would have followed.
        if (i > 0 && !job.NewSheet(&error)) {
            outcome.failures.push_back({pages[i].week, error});
            return;
        }
        DrawPrintedPage(job.Painter(), *pages[i].chart, pages[i].week, settings);
    }
    if (!job.End(&error)) {
        outcome.failures.push_back({pages.back().week, error});
        return;
    }
    // Weeks are listed as printed only after the whole job ends successfully; any failure leaves
    // the printed list empty.
    for (const ChartWeek& page : pages)
        outcome.printed.push_back(page.week);
}

ChartPrintOutcome PrintChartPages(QPrinter& printer, const ChartContent& chart,
                                  const ChartPrintRun& run, const ChartPrintProgress& progress)
{
    ChartPrintOutcome outcome;
    if (run.oneJob)
        PrintChartWeeks(printer, RunPages(chart, run), run.settings, run.title, outcome, progress);
    else
        PrintJobPerPage(printer, chart, run, progress, outcome);
    // Given the run's full count (3 for pages 2 to 4) even when some pages failed; a cancel skips
    // this call.
    if (!outcome.cancelled && progress)
        progress(run.last - run.first + 1);
    return outcome;
}

} // namespace kelvaro
