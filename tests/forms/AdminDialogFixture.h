/*
 * Shares helpers for the administration dialog tests. They run SQL and read the first column of
 * its results, fetch the audit lines written for a user, find widgets by object name, read a
 * QTableView by column title and in visual order, select or double-click a row, and check the
 * single deletion question with its default and the text under it. The messages member scripts
 * every message box the dialogs show.
 */
#pragma once
// The administration dialogs on a fresh database of each engine, message
// boxes scripted.
#include "db/Engines.h"

#include "support/AuditLines.h"
#include "support/ScriptedMessages.h"
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace kelvaro::test
{

class AdminDialogTest : public kelvaro::test::EngineTest<>
{
protected:
    // A failing statement prints its SQL; as an ASSERT in a helper, it stops only this helper.
    void Exec(const QString& sql) { ASSERT_TRUE(db().Exec(sql)) << sql.toStdString(); }

    // The first column of every row `sql` returns.
    QStringList Column(const QString& sql)
    {
        Rows rows;
        EXPECT_TRUE(db().Select(sql, rows)) << sql.toStdString();
        QStringList texts;
        for (const Row& row : rows)
            texts << row.at(0).toString();
        return texts;
    }

    QStringList Audited(const QString& user = QStringLiteral("admin"))
    {
        return test::AuditLines(db(), user);
    }

    template <class Field> static Field* Find(const QWidget& dialog, const char* name)
    {
        auto* field = dialog.findChild<Field*>(QString::fromLatin1(name));
        EXPECT_NE(field, nullptr) << name;
        return field;
    }

    static void Click(const QWidget& dialog, const char* button)
    {
        Find<QAbstractButton>(dialog, button)->click();
    }

    // The texts the grid shows under the column titled `title`.
    static QStringList GridColumn(const QTableView* grid, const QString& title)
    {
        const QAbstractItemModel* model = grid->model();
        QStringList texts;
        // Every visible column whose header matches contributes all its rows, so two visible
        // columns with the same title are joined one after the other.
        for (int column = 0; column < model->columnCount(); ++column) {
            if (grid->isColumnHidden(column) ||
                model->headerData(column, Qt::Horizontal).toString() != title)
                continue;
            for (int row = 0; row < model->rowCount(); ++row)
                texts << model->index(row, column).data().toString();
        }
        return texts;
    }

    // The visible column titles from left to right.
    static QStringList Titles(const QTableView* grid)
    {
        QStringList titles;
        const QHeaderView* header = grid->horizontalHeader();
        // Walks visual positions and maps each to its logical column, so moved columns are listed
        // as the user sees them and hidden ones are left out.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            if (!grid->isColumnHidden(column))
                titles << grid->model()->headerData(column, Qt::Horizontal).toString();
        }
        return titles;
    }

    static void DoubleClickRow(QTableView* grid, int row)
    {
        const QHeaderView* header = grid->horizontalHeader();
        // Takes the cell in the leftmost visual column and scrolls to it first, so its centre lies
        // inside the viewport when the mouse events are sent.
        const QModelIndex cell = grid->model()->index(row, header->logicalIndex(0));
        grid->scrollTo(cell);
        const QPoint centre = grid->visualRect(cell).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    }

    static void SelectRow(QTableView* grid, int row)
    {
        // Sets the current index directly, with no mouse events.
        grid->setCurrentIndex(grid->model()->index(row, grid->horizontalHeader()->logicalIndex(0)));
    }

    // Selects `row`, clicks 删除 and answers 否: the one question defaults to
    // 否 and says under it whom it is about.
    static void ExpectDeletionQuestion(QWidget& dialog, QTableView* grid, int row,
                                       const QString& whom)
    {
        SelectRow(grid, row);
        // Scripts 否 for the next question; the size ASSERT guards the front() calls below.
        MessageBox::SetNextAnswers({false});
        QTest::mouseClick(Find<QAbstractButton>(dialog, "BtnDel"), Qt::LeftButton);
        ASSERT_EQ(MessageBox::ShownBoxes().size(), 1u);
        EXPECT_EQ(MessageBox::ShownBoxes().front().byDefault, MessageBox::Default::No);
        EXPECT_EQ(MessageBox::ShownBoxes().front().informative, whom);
    }

    ScriptedMessages messages;
};

} // namespace kelvaro::test
