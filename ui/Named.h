#pragma once
#include <QString>

class QPushButton;
class QWidget;

namespace kelvaro
{

// `control` under its name, by which the program's code and its tests find it.
template <class Control> Control* Named(Control* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

// A named push button that Enter never presses: in the dialogs Enter belongs
// to the chain of fields.
QPushButton* NamedButton(const QString& name, const QString& caption, QWidget* parent);

} // namespace kelvaro
