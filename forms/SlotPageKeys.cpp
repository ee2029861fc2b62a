/*
 * Lets keys and tab clicks move through the pages of a tab widget. An event filter on each
 * focusable field of the dialog turns the page keys into a step, and ShowPage switches the page
 * and focuses its first field.
 */
#include "forms/SlotPageKeys.h"

#include "ui/FieldFocus.h"

#include <QKeyEvent>
#include <QTabWidget>

namespace kelvaro
{

namespace
{

// +1 for the next page, -1 for the one before, 0 for any other key.
int PageStep(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return 0;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier &&
        (key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageDown))
        return 1;
    if (modifiers == Qt::ControlModifier && key->key() == Qt::Key_PageUp)
        return -1;
    const bool backtab = key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab;
    // Ctrl+Shift+Tab may arrive as Key_Backtab or as Key_Tab, so both are taken.
    return backtab && modifiers == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
}

} // namespace

SlotPageKeys::SlotPageKeys(QWidget* dialog, QTabWidget* pages,
                           std::function<QWidget*(int page)> firstField)
    : QObject(pages), pages_(pages), firstField_(std::move(firstField))
{
    // Only widgets present now are watched; fields added later do not get the keys.
    for (QWidget* field : dialog->findChildren<QWidget*>()) {
        if (field->focusPolicy() != Qt::NoFocus)
            field->installEventFilter(this);
    }
    // Tab clicks also go through ShowPage, so a click moves the focus to the page's first field as
    // well.
    connect(pages_, &QTabWidget::tabBarClicked, this, &SlotPageKeys::ShowPage);
}

void SlotPageKeys::ShowPage(int page)
{
    if (page < 0 || page >= pages_->count())
        return;
    pages_->setCurrentIndex(page);
    if (QWidget* first = firstField_(page))
        FocusField(first);
}

bool SlotPageKeys::eventFilter(QObject*, QEvent* event)
{
    const int step = PageStep(event);
    if (step == 0)
        return false;
    const int count = pages_->count();
    // The step wraps around: with 4 pages, step -1 from page 0 gives (0 - 1 + 4) % 4 = 3, and step
    // +1 from page 3 gives 0.
    ShowPage((pages_->currentIndex() + step + count) % count);
    return true;
}

} // namespace kelvaro
