#pragma once
#include "render/HistoryPages.h"

#include <QString>

class QPainter;

namespace kelvaro
{

// Writes every page of the list to a PDF file, all or nothing, as the chart's
// PDF is written.
bool WriteHistoryPdf(const HistoryPages& pages, const QString& title, const QString& file,
                     QString* error = nullptr);

// Draws page `page` (from 1) onto a printer, a PDF or a preview from the
// painter's origin at the scale of the device's resolution.
void DrawPrintedHistoryPage(QPainter& device, const HistoryPages& pages, int page);

} // namespace kelvaro
