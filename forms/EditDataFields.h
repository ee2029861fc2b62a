#pragma once
#include "model/EntryFields.h"

#include <QStringList>

class QWidget;

namespace kelvaro
{

// What the event combo boxes offer.
QStringList EventItems();

// The text of an edit or an editable combo box, as typed.
QString ControlText(const QWidget* control);
// Shows `text` in an edit or an editable combo box, whether or not the box offers it.
void SetControlText(QWidget* control, const QString& text);

} // namespace kelvaro
