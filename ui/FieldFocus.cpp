#include "ui/FieldFocus.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>

namespace kelvaro
{

namespace
{

enum class ChainKey { None, Enter, Tab, Backtab };

ChainKey KeyOf(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return ChainKey::None;
    const auto* press = static_cast<const QKeyEvent*>(event);
    // Ctrl+Tab and Alt+Tab are no steps along the fields.
    if (press->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return ChainKey::None;
    switch (press->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ChainKey::Enter;
    case Qt::Key_Tab:
        return press->modifiers() & Qt::ShiftModifier ? ChainKey::Backtab : ChainKey::Tab;
    case Qt::Key_Backtab:
        return ChainKey::Backtab;
    default:
        return ChainKey::None;
    }
}

// The page of a tab widget that holds `field`, if any: the page's parent is
// the tab widget's stack.
void ShowPageOf(QWidget* field)
{
    for (QWidget* w = field; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* stack = w->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
}

// Typing replaces what the field holds; a time picker selects its hour by itself.
void SelectWholeText(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit())
        box->lineEdit()->selectAll();
}

// Selecting right away would be undone by the mouse press that gave the focus.
class SelectOnFocus : public QObject
{
public:
    explicit SelectOnFocus(QLineEdit* edit) : QObject(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(static_cast<QLineEdit*>(watched), &QLineEdit::selectAll,
                                      Qt::QueuedConnection);
        return false;
    }
};

// An empty chain has no field to live with; the application keeps it.
QObject* Owner(const std::vector<QWidget*>& fields)
{
    return fields.empty() ? static_cast<QObject*>(QCoreApplication::instance()) : fields.front();
}

} // namespace

EnterChain::EnterChain(std::vector<QWidget*> fields, std::function<void()> atEnd, Keys keys)
    : QObject(Owner(fields)), fields_(std::move(fields)), atEnd_(std::move(atEnd)), keys_(keys)
{
    for (QWidget* field : fields_) {
        field->installEventFilter(this);
        // Keys reach a compound field (a date picker) through its inner editor.
        if (field->focusProxy())
            field->focusProxy()->installEventFilter(this);
    }
}

bool EnterChain::eventFilter(QObject* watched, QEvent* event)
{
    const ChainKey key = KeyOf(event);
    if (key == ChainKey::None || (key != ChainKey::Enter && keys_ != Keys::EnterAndTab))
        return false;
    const auto field = std::find_if(fields_.cbegin(), fields_.cend(), [watched](QWidget* f) {
        return f == watched || f->focusProxy() == watched;
    });
    if (field == fields_.cend())
        return false;
    if (key != ChainKey::Backtab && *field == turn_) {
        QWidget* next = turnTo_();
        if (next && next->isEnabled()) {
            FocusField(next);
            return true;
        }
    }
    if (Move(field, key == ChainKey::Backtab ? -1 : 1))
        return true;
    if (key != ChainKey::Enter)
        return false; // past either end Tab leaves the chain as usual
    if (atEnd_)
        atEnd_();
    return true;
}

void EnterChain::GoOnFrom(QWidget* field, std::function<QWidget*()> next)
{
    turn_ = field;
    turnTo_ = std::move(next);
}

// Focuses the nearest enabled field `step` away; false when there is none.
bool EnterChain::Move(std::vector<QWidget*>::const_iterator from, int step)
{
    auto at = from - fields_.cbegin() + step;
    for (; at >= 0 && at < std::ssize(fields_); at += step) {
        if (fields_[size_t(at)]->isEnabled()) {
            FocusField(fields_[size_t(at)]);
            return true;
        }
    }
    return false;
}

void FocusField(QWidget* field)
{
    ShowPageOf(field);
    field->setFocus(Qt::OtherFocusReason);
    SelectWholeText(field);
}

void SelectTextOnFocus(QLineEdit* edit)
{
    new SelectOnFocus(edit);
}

} // namespace kelvaro
