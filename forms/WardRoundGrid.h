#pragma once
#include <QStyledItemDelegate>
#include <QTableView>

namespace kelvaro
{

// The ward round's grid, kept by the keyboard: typing replaces a cell's text,
// Enter and Tab go on to the next typed cell of the row and after its last to
// the first of the next row, Shift+Tab goes back, the arrow keys move as in a
// spreadsheet; 测量方式 and 呼吸机 are reached with the arrows or the mouse.
class WardRoundGrid : public QTableView
{
public:
    explicit WardRoundGrid(QWidget* parent = nullptr);

    // The text of an open editor into the model.
    void CommitEdit();
    bool Editing() const { return state() == EditingState; }
    // The next (or, `back`, the previous) cell that takes typed text.
    QModelIndex NextStop(const QModelIndex& from, bool back) const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

// Enter in a cell's editor stores the text and goes on at once, as Tab does:
// the next keys typed belong to the next cell however fast they come.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

// 测量方式 is chosen from the routes.
class RouteDelegate : public GridDelegate
{
public:
    using GridDelegate::GridDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

} // namespace kelvaro
