/*
 * Checks the dialog that switches which entry options may be edited, once for each database
 * engine. The fixture seeds tblOptionConfig with every name from EntryOptionNames, all allowed.
 * SwitchWeightOffAndLeave drives the dialog's grid to uncheck "体重" and leaves by the named button.
 * Stored reads the table back through ReadOptions, so each test compares what the database kept.
 * Messages the dialog raised are read back through MessageBox::ShownTexts.
 */
#include "db/Engines.h"

#include "db/AuditQuery.h"
#include "db/InitDb.h"
#include "db/OptionConfig.h"
#include "forms/OptionTableModel.h"
#include "forms/U_EditOption.h"
#include "support/ScriptedMessages.h"
#include "ui/MessageBox.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>

namespace kelvaro::test
{
namespace
{

class EditOptionTest : public kelvaro::test::EngineTest<>
{
protected:
    void SetUpFixture() override
    {
        // PostgreSQL gets the literal true and the other engines get 1. Either way each seeded row
        // starts with editing allowed, which the tests rely on when they expect 体重 to start
        // checked.
        const QString yes = GetParam() == Engine::PostgreSQL ? "true" : "1";
        for (const QString& name : EntryOptionNames())
            ASSERT_TRUE(fresh.db().Exec(
                QStringLiteral("insert into tblOptionConfig(ItemName,AllowEdit) values('%1',%2)")
                    .arg(name, yes)));
    }

    // Reads the switches from the database each time it is called. A failed read is recorded as a
    // test failure, but whatever map ReadOptions filled is still returned.
    OptionInfoMap Stored()
    {
        OptionInfoMap options;
        EXPECT_TRUE(ReadOptions(fresh.db(), options));
        return options;
    }

    // Opens the dialog, switches "体重" off in the grid and leaves with `button`.
    void SwitchWeightOffAndLeave(const char* button)
    {
        TF_EditOption dialog(fresh.db(), QStringLiteral("admin"));
        dialog.show();
        auto* grid = dialog.findChild<QTableView*>(QStringLiteral("DBGrid"));
        ASSERT_NE(grid, nullptr);
        QAbstractItemModel* model = grid->model();
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->rowCount(), EntryOptionNames().size());
        QStringList titles, shownNames;
        int flagColumn = -1;
        // Only visible columns are collected, so the expected titles list just two columns
        // whatever the model keeps hidden. The switch column is the one whose first cell is
        // user-checkable; if several were, the last would win.
        for (int column = 0; column < model->columnCount(); ++column) {
            if (grid->isColumnHidden(column))
                continue;
            titles << model->headerData(column, Qt::Horizontal).toString();
            if (model->flags(model->index(0, column)) & Qt::ItemIsUserCheckable)
                flagColumn = column;
        }
        EXPECT_EQ(titles, (QStringList{"项目名称", "允许编辑"}));
        ASSERT_GE(flagColumn, 0);
        // Finds the 体重 row by exact display text, taking at most one hit, so the test does not
        // depend on the order of the model's rows.
        const QModelIndexList weight = model->match(model->index(0, 0), Qt::DisplayRole,
                                                    QStringLiteral("体重"), 1, Qt::MatchExactly);
        ASSERT_EQ(weight.size(), 1);
        const QModelIndex flag = model->index(weight.front().row(), flagColumn);
        EXPECT_EQ(flag.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        // The name cell must be read-only: only the switch is meant to change.
        EXPECT_FALSE(model->flags(weight.front()) & Qt::ItemIsEditable);
        // Unchecking goes through setData with CheckStateRole, the role a view writes when its
        // check box is clicked.
        ASSERT_TRUE(model->setData(flag, Qt::Unchecked, Qt::CheckStateRole));
        dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        EXPECT_FALSE(dialog.isVisible());
    }

    ScriptedMessages messages;
};

TEST_P(EditOptionTest, LeavingWithCancelDropsTheChange)
{
    // Cancel must drop the grid edit without writing, and without asking or reporting anything.
    SwitchWeightOffAndLeave("BtnCancel");
    EXPECT_TRUE(Stored().at(QStringLiteral("体重")));
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_P(EditOptionTest, SavingStoresTheChangeAndNothingElse)
{
    SwitchWeightOffAndLeave("BtnSave");
    const OptionInfoMap options = Stored();
    // Saving must neither add nor drop rows, and only 体重 may turn false.
    ASSERT_EQ(options.size(), size_t(EntryOptionNames().size()));
    for (const auto& [name, allowed] : options)
        EXPECT_EQ(allowed, name != QStringLiteral("体重")) << name.toStdString();
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_P(EditOptionTest, ASaveIsAuditedWithTheSwitchesItSet)
{
    // The cancelled pass must leave no audit record. The saved pass writes exactly one, whose
    // detail names only the switch that changed.
    SwitchWeightOffAndLeave("BtnCancel");
    SwitchWeightOffAndLeave("BtnSave");
    std::vector<AuditRecord> records;
    ASSERT_TRUE(ReadAuditLog(fresh.db(), {}, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().user, QStringLiteral("admin"));
    EXPECT_EQ(records.front().operation, QStringLiteral("选项设置"));
    EXPECT_EQ(records.front().detail, QStringLiteral("体重：不允许"));
}

TEST_P(EditOptionTest, AMissingTableIsReportedAndLeavesTheGridEmpty)
{
    // Without the table the dialog reports the failure once and leaves the grid with no model at
    // all, rather than an empty one.
    ASSERT_TRUE(fresh.db().Exec(QStringLiteral("drop table tblOptionConfig")));
    TF_EditOption dialog(fresh.db(), QStringLiteral("admin"));
    dialog.show();
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(
        MessageBox::ShownTexts().front().startsWith(QStringLiteral("访问数据库失败，错误原因：")));
    EXPECT_EQ(dialog.findChild<QTableView*>(QStringLiteral("DBGrid"))->model(), nullptr);
}

TEST_P(EditOptionTest, AMissingTableFailsTheModelAlsoWithoutAPlaceForTheReason)
{
    ASSERT_TRUE(fresh.db().Exec(QStringLiteral("drop table tblOptionConfig")));
    // Built with no parent and only the raw handle, the model can report the failure only through
    // Open's return value.
    OptionTableModel model(nullptr, fresh.db().handle());
    EXPECT_FALSE(model.Open());
    EXPECT_EQ(model.rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, EditOptionTest, AllEngines(), EngineName);

} // namespace
} // namespace kelvaro::test
