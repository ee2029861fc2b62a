/*
 * Draws history pages for the PDF writer and for printers, each on a Canvas scaled by PrintScale
 * of the device's logical horizontal resolution.
 */
#include "render/WriteHistoryPdf.h"

#include "render/Canvas.h"
#include "render/PdfFile.h"
#include "render/PrintScale.h"

namespace kelvaro
{

void DrawPrintedHistoryPage(QPainter& device, const HistoryPages& pages, int page)
{
    Canvas canvas(device, PrintScale(device.device()->logicalDpiX()));
    pages.DrawPage(canvas, page);
}

bool WriteHistoryPdf(const HistoryPages& pages, const QString& title, const QString& file,
                     QString* error)
{
    const PdfPages pdf{title, HistoryPages::PageSize(), pages.PageCount(),
                       [&pages](QPainter& device, int index) {
                           // The PDF writer counts pages from 0 and HistoryPages from 1, so index
                           // 0 draws page 1.
                           DrawPrintedHistoryPage(device, pages, index + 1);
                       }};
    return WritePdfFile(file, pdf, error);
}

} // namespace kelvaro
