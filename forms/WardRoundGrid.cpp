#include "forms/WardRoundGrid.h"

#include "forms/WardRoundColumns.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>

namespace kelvaro
{

WardRoundGrid::WardRoundGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("GridWardRound"));
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    verticalHeader()->setVisible(false);
    setItemDelegateForColumn(RoundColumnOf(RoundColumn::Kind::Route), new RouteDelegate(this));
}

void WardRoundGrid::CommitEdit()
{
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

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
    return from;
}

QModelIndex WardRoundGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveNext || action == MovePrevious)
        return NextStop(currentIndex(), action == MovePrevious);
    return QTableView::moveCursor(action, modifiers);
}

// Enter goes on as Tab does; it never presses a button of the dialog. Out
// of an open editor it arrives here too, while the editor's closing, which
// moves on by itself, is still to come.
void WardRoundGrid::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        if (state() != EditingState)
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
    const QModelIndex at = currentIndex();
    const bool next = hint == QAbstractItemDelegate::EditNextItem ||
                      hint == QAbstractItemDelegate::SubmitModelCache;
    const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, next || previous ? QAbstractItemDelegate::NoHint : hint);
    if (next || previous)
        setCurrentIndex(NextStop(at, previous));
}

QWidget* RouteDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    for (const TemperatureRoute& route : TemperatureRoutes())
        box->addItem(route.name);
    return box;
}

void RouteDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
}

void RouteDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const
{
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

} // namespace kelvaro
