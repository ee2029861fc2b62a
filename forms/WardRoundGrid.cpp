/*
 * A table view over the ward round columns whose keyboard path runs through NextStop. Tab and
 * Shift+Tab reach it through moveCursor, and a plain Enter reaches it through keyPressEvent. An
 * editor closed by Enter or Tab reaches it through closeEditor. GridDelegate turns Enter inside an
 * open editor into a commit followed by EditNextItem. The view's closeEditor then moves the
 * current cell without opening its editor. RouteDelegate edits the route column with a combo box
 * listing the routes.
 */
#include "forms/WardRoundGrid.h"

#include "forms/WardRoundColumns.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>

namespace kelvaro
{

namespace
{

// Only an unmodified Return or keypad Enter counts, so Shift+Enter and similar keys keep their
// default handling.
bool IsEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           key->modifiers() == Qt::NoModifier;
}

} // namespace

WardRoundGrid::WardRoundGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("GridWardRound"));
    // AnyKeyPressed opens the editor when the user types on the current cell, and the typed key
    // replaces the cell's text.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Without Tab navigation, Tab would move focus out of the view instead of arriving in
    // moveCursor as MoveNext.
    setTabKeyNavigation(true);
    verticalHeader()->setVisible(false);
    setItemDelegate(new GridDelegate(this));
    // The column number comes from RoundColumns, so the model must expose those same columns in
    // that order.
    setItemDelegateForColumn(RoundColumnOf(RoundColumn::Kind::Route), new RouteDelegate(this));
}

// Writes the open editor's text into the model and closes it with NoHint, so the current cell does
// not move. It does nothing when no editor is open.
void WardRoundGrid::CommitEdit()
{
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Cells are walked as flat positions in reading order. For example, with 22 columns, row 1 column
// 4 is position 26, and the first step checks 27, which is row 1 column 5. Hidden columns and
// cells the model does not flag editable are skipped.
QModelIndex WardRoundGrid::NextStop(const QModelIndex& from, bool back) const
{
    const QAbstractItemModel* m = model();
    if (!m || !from.isValid())
        return from;
    const int columns = m->columnCount();
    const int cells = m->rowCount() * columns;
    for (int at = from.row() * columns + from.column() + (back ? -1 : 1); at >= 0 && at < cells;
         at += back ? -1 : 1) {
        const QModelIndex cell = m->index(at / columns, at % columns);
        if (TypedColumn(RoundColumns()[size_t(cell.column())]) && !isColumnHidden(cell.column()) &&
            (m->flags(cell) & Qt::ItemIsEditable))
            return cell;
    }
    // At the first or last stop there is nowhere to go, so `from` comes back and the cursor stays.
    return from;
}

QModelIndex WardRoundGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Tab and Backtab arrive here; arrows, Home and paging keep the table's own moves.
    if (action == MoveNext || action == MovePrevious)
        return NextStop(currentIndex(), action == MovePrevious);
    return QTableView::moveCursor(action, modifiers);
}

// Enter goes on as Tab does; it never presses a button of the dialog.
void WardRoundGrid::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(event)) {
        // The cell is only made current, without opening an editor, so the next key typed starts a
        // fresh edit through AnyKeyPressed.
        setCurrentIndex(NextStop(currentIndex(), false));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// An editor closed by Enter or Tab moves on without opening the next cell's:
// typing there replaces its text.
void WardRoundGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Read before the base call, which may change what is current.
    const QModelIndex at = currentIndex();
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
    // The base class gets NoHint in place of a next or previous hint, so it does not move the
    // cursor or open an editor itself. The cache hints still pass through.
    QTableView::closeEditor(editor, next || previous ? QAbstractItemDelegate::NoHint : hint);
    if (next || previous)
        setCurrentIndex(NextStop(at, previous));
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    // Enter is consumed after committing, so the editor never sees it and it does not reach a
    // button of the dialog.
    if (editor && event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent*>(event))) {
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

QWidget* RouteDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    // Items are listed in TemperatureRoutes order, and setModelData stores the chosen item's text.
    for (const TemperatureRoute& route : TemperatureRoutes())
        box->addItem(route.name);
    return box;
}

void RouteDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // A stored text matching no item leaves the combo box's selection as it was.
    static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
}

void RouteDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const
{
    // The model refuses the write when the cell is not editable.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

} // namespace kelvaro
