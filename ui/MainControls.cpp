/*
 * Helpers that create the main window's controls, name each one through Named and place it in the
 * given layout or menu. Tool buttons, separators and labels take the widget that their row lays
 * out as their parent, so they belong in a row that is already set on a widget, such as the one
 * AddToolStrip returns.
 */
#include "ui/MainControls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace kelvaro::main_controls
{

// The buttons sit in one strip inside the tool bar instead of being added to
// it one by one: QToolBar ignores hide() and show() on its own widgets, and
// the administrator's button is hidden and shown like any other control.
QHBoxLayout* AddToolStrip(QWidget* page, QBoxLayout* column, const char* name)
{
    auto* bar = Named(new QToolBar(page), name);
    bar->setMovable(false);
    auto* strip = new QWidget(bar);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    // The bar holds a single widget, the strip; the buttons are children of the strip and are
    // placed by its row.
    bar->addWidget(strip);
    column->addWidget(bar);
    return row;
}

QIcon StandardIcon(QStyle::StandardPixmap icon)
{
    return QApplication::style()->standardIcon(icon);
}

QToolButton* AddToolButton(QHBoxLayout* row, const char* name, const QString& caption,
                           const QIcon& icon)
{
    // The button's parent is taken from the row, so the row must already lay out a widget, as
    // AddToolStrip's row does.
    auto* button = Named(new QToolButton(row->parentWidget()), name);
    button->setText(caption);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    row->addWidget(button);
    return button;
}

QToolButton* AddMenuButton(QHBoxLayout* row, const char* name, const QString& caption,
                           const QIcon& icon, QMenu* menu)
{
    QToolButton* button = AddToolButton(row, name, caption, icon);
    button->setMenu(menu);
    // With InstantPopup, a click anywhere on the button opens the menu, and the button has no
    // action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

void AddSeparator(QHBoxLayout* row)
{
    auto* line = new QFrame(row->parentWidget());
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(line);
}

QLabel* AddLabel(QBoxLayout* row, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, row->parentWidget());
    // With a buddy set, an & mnemonic in the caption moves the focus to the buddy control.
    label->setBuddy(buddy);
    row->addWidget(label);
    return label;
}

QDateEdit* NewDatePicker(QWidget* parent, const char* name)
{
    auto* picker = Named(new QDateEdit(parent), name);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    // Today's date comes from the system clock, and a later setDate by the caller replaces it.
    picker->setDate(QDate::currentDate());
    return picker;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption)
{
    // The menu creates and owns the action; only its name is set here.
    return Named(menu->addAction(caption), name);
}

QAction* AddSeparator(QMenu* menu, const char* name)
{
    // A separator is an action as well, so it gets a name the same way items do.
    return Named(menu->addSeparator(), name);
}

} // namespace kelvaro::main_controls
