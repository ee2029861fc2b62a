/*
 * Creates named push buttons with auto-default turned off, so that a dialog's Enter key never
 * presses them.
 */
#include "ui/Named.h"

#include <QPushButton>

namespace kelvaro
{

QPushButton* NamedButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setAutoDefault(false);
    return button;
}

} // namespace kelvaro
