/*
 * Lays a background-filled child widget over the whole of its window and keeps it the window's
 * size by filtering the window's resize events.
 */
#include "ui/WindowCover.h"

#include <QEvent>

namespace kelvaro
{

WindowCover::WindowCover(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("WindowCover"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    raise();
    show();
}

bool WindowCover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is passed on, not swallowed, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvaro
