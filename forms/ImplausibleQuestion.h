#pragma once
#include <QStringList>

class QWidget;

namespace kelvaro
{

// Asks once whether values the page cannot plot or that lie outside the
// usual range are to be stored anyway, one line per value under the question;
// Enter answers No. True to store them.
bool ConfirmImplausible(QWidget* parent, const QStringList& lines);

} // namespace kelvaro
