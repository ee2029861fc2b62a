/*
 * Shows a frameless dialog of fixed size that paints one picture over its whole area and follows
 * the pointer while dragged with the left button. Helpers place line edits, buttons and labels at
 * fixed rectangles over the picture, each owned by the dialog.
 */
#include "app/PictureDialog.h"

#include "ui/Named.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

// The pictures live in a static library, whose resources must be registered
// by hand; this cannot be done inside a namespace.
static void RegisterPictures()
{
    Q_INIT_RESOURCE(login);
}

namespace kelvaro
{

PictureDialog::PictureDialog(const QString& picture, QSize size, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Registration runs before the load on each construction so the picture's resource path can be
    // found.
    RegisterPictures();
    picture_.load(picture);
    setFixedSize(size);
}

QLineEdit* PictureDialog::AddEdit(const char* name, const QRect& where, Echo echo)
{
    auto* edit = Named(new QLineEdit(this), name);
    edit->setGeometry(where);
    if (echo == Echo::Stars) {
        edit->setEchoMode(QLineEdit::Password);
        // The Stars echo also sets the mask character through the style sheet.
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    return edit;
}

QPushButton* PictureDialog::AddButton(const char* name, const QString& caption, const QRect& where)
{
    auto* button = NamedButton(name, caption, this);
    button->setGeometry(where);
    return button;
}

void PictureDialog::AddCaption(const QString& text, const QRect& where)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(where);
}

void PictureDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The picture is scaled to the dialog's rectangle, so it stretches to the fixed size.
    painter.drawPixmap(rect(), picture_);
}

void PictureDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void PictureDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragOffset_);
    QDialog::mouseMoveEvent(event);
}

} // namespace kelvaro
