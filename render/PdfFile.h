#pragma once
#include "render/PageProgress.h"

#include <QPainter>
#include <QSize>
#include <QString>

#include <functional>

namespace kelvaro
{

// The pages of a PDF: its title, a page's size in 96-dpi page pixels, how
// many, and how page `index` (from 0) is drawn from the painter's origin at
// the device's resolution.
struct PdfPages {
    QString title;
    QSize pagePixels;
    int count = 0;
    std::function<void(QPainter& device, int index)> draw;
};

// Writes the pages to a PDF file of the exact page size (page pixels enlarged
// as printing enlarges them), strokes as vectors and texts as text in
// embedded fonts. The file appears only when every page is written; a
// failure or a cancel leaves the target as it was. `progress` is told the
// pages done before each page and cancels the writing by answering false.
bool WritePdfFile(const QString& file, const PdfPages& pages, QString* error = nullptr,
                  const ChartPrintProgress& progress = {});

} // namespace kelvaro
