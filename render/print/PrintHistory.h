#pragma once
#include "render/HistoryPages.h"

#include <QString>

class QPrinter;

namespace kelvaro
{

// Prints every page of the list as one job on the printer chosen already
// (SelectChartPrinter); false with the reason when the job failed, and then
// nothing is printed.
bool PrintHistoryPages(QPrinter& printer, const HistoryPages& pages, const QString& title,
                       QString* error = nullptr);

} // namespace kelvaro
