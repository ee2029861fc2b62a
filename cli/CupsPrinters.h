#pragma once
#include <QString>
#include <QStringList>

namespace kelvaro
{

// The system's printers through the CUPS commands (lpstat, lp): the headless
// commands print without the window's printing library.

// The printers installed; none when lpstat cannot be asked either.
QStringList InstalledPrinters();
// The system's default printer; empty without one.
QString DefaultPrinter();
// Queues the PDF `file` on `printer` as one job titled `title`.
bool PrintPdfFile(const QString& printer, const QString& file, const QString& title,
                  QString* error = nullptr);

} // namespace kelvaro
