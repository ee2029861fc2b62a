#pragma once
#include <QObject>
#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

namespace kelvaro
{

// The Enter key of a data-entry dialog: Enter in a field moves the focus to the
// next field of the chain that is enabled (showing its page when it lies on a
// page of a tab widget, its text selected); Enter in the last one runs `atEnd`
// (when given). With `EnterAndTab`, Tab and Shift+Tab follow the same chain,
// forward and back.
// The chain is a child of the first field and lives as long as the dialog
// (an empty chain, which does nothing, a child of the application).
class EnterChain : public QObject
{
public:
    enum class Keys { Enter, EnterAndTab };
    EnterChain(std::vector<QWidget*> fields, std::function<void()> atEnd = {},
               Keys keys = Keys::Enter);
    // Enter (and Tab) in `field` goes on to the field `next` names at the
    // time, when it names an enabled one, instead of the chain's next.
    void GoOnFrom(QWidget* field, std::function<QWidget*()> next);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Move(std::vector<QWidget*>::const_iterator from, int step);

    std::vector<QWidget*> fields_;
    std::function<void()> atEnd_;
    QWidget* turn_ = nullptr; // the field GoOnFrom leads elsewhere
    std::function<QWidget*()> turnTo_;
    Keys keys_;
};

// Gives `field` the focus, first showing the page of a tab widget it lies on,
// and selects its text: typing replaces the value it holds.
void FocusField(QWidget* field);

// The edit selects its whole text whenever it receives the focus, however it
// gets it, so that typing replaces the old value.
void SelectTextOnFocus(QLineEdit* edit);

} // namespace kelvaro
