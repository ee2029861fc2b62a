#pragma once
#include <QAbstractItemView>
#include <QScrollBar>

namespace kelvaro
{

// Where a view is scrolled to, to return there after its rows were made anew
// (which scrolls to the current row).
class ScrollPlace
{
public:
    explicit ScrollPlace(const QAbstractItemView& view)
        : vertical_(view.verticalScrollBar()->value()),
          horizontal_(view.horizontalScrollBar()->value())
    {
    }
    void Restore(QAbstractItemView& view) const
    {
        view.doItemsLayout(); // the scroll ranges of the new rows
        view.verticalScrollBar()->setValue(vertical_);
        view.horizontalScrollBar()->setValue(horizontal_);
    }

private:
    int vertical_;
    int horizontal_;
};

} // namespace kelvaro
