#pragma once
#include <QObject>

#include <functional>

class QTabWidget;
class QWidget;

namespace kelvaro
{

// How the nurse changes the slot page of the entry dialog: a click on a
// slot's tab, Ctrl+Tab or Ctrl+PgDn (the next slot), Ctrl+Shift+Tab or
// Ctrl+PgUp (the slot before) show that page with the focus on its first
// field, from whichever field of the dialog has the focus, so that what is
// typed next lands in the slot on view.
class SlotPageKeys : public QObject
{
public:
    // `firstField` names a page's first enabled field, or none. The keys are
    // taken from every field `dialog` holds when this is made.
    SlotPageKeys(QWidget* dialog, QTabWidget* pages, std::function<QWidget*(int page)> firstField);

    void ShowPage(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabWidget* pages_;
    std::function<QWidget*(int page)> firstField_;
};

} // namespace kelvaro
