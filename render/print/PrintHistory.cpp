/*
 * Prints pages 1 to PageCount as one job, starting a new sheet before each page after the first.
 * It returns false at the first step that fails. With zero pages it only begins and ends the job.
 */
#include "render/print/PrintHistory.h"

#include "render/WriteHistoryPdf.h"
#include "render/print/PrintJob.h"

namespace kelvaro
{

bool PrintHistoryPages(QPrinter& printer, const HistoryPages& pages, const QString& title,
                       QString* error)
{
    PrintJob job(printer);
    if (!job.Begin(title, error))
        return false;
    for (int page = 1; page <= pages.PageCount(); ++page) {
        if (page > 1 && !job.NewSheet(error))
            return false; // the job aborts as it goes
        DrawPrintedHistoryPage(job.Painter(), pages, page);
    }
    return job.End(error);
}

} // namespace kelvaro
