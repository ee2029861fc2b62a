/*
 * Exercises the section list dialog on each engine: listing, adding, renaming, deleting, the
 * deletion guard, failure messages and auditing. The fixture wraps the shared admin-dialog
 * fixture. Open shows a fresh dialog, AddSections inserts rows straight into the table, Stored
 * reads the names back in SerialNo order, and Save types a name and clicks save. Saving in new
 * mode adds a row and refuses a name already stored. A double-click on a grid row loads it into
 * the edit, and the next save renames that row, after which the dialog is back in new mode.
 */
#include "forms/AdminDialogFixture.h"

#include "forms/U_SectionInfo.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace kelvaro
{
namespace
{

class SectionInfoTest : public test::AdminDialogTest
{
protected:
    // Shown before it is returned, so focus, clicks and key events in the tests reach live
    // widgets.
    std::unique_ptr<TF_SectionInfo> Open()
    {
        auto dialog = std::make_unique<TF_SectionInfo>(db(), QStringLiteral("admin"));
        dialog->show();
        return dialog;
    }

    // Inserts behind the dialog's back, so an open dialog sees these rows only after
    // RefreshSectionList.
    void AddSections(const QStringList& names)
    {
        for (const QString& name : names)
            Exec("insert into tblSectionInfo(SectionName) values('" + Quoted(name) + "')");
    }

    QStringList Stored()
    {
        // Ordered by SerialNo so the result can be compared directly with the grid's column.
        return Column(QStringLiteral("select SectionName from tblSectionInfo order by SerialNo"));
    }

    static QTableView* Grid(const QWidget& dialog)
    {
        return Find<QTableView>(dialog, "SectionList");
    }
    static QStringList Shown(const QWidget& dialog)
    {
        // Reads the grid column titled 科室名称, so the check does not depend on where hidden columns
        // sit.
        return GridColumn(Grid(dialog), QStringLiteral("科室名称"));
    }
    static QLineEdit* NameEdit(const QWidget& dialog)
    {
        return Find<QLineEdit>(dialog, "TxtSectionName");
    }
    // Sets the text directly rather than typing it. What the click then does depends on the
    // dialog's current mode.
    static void Save(const QWidget& dialog, const QString& name)
    {
        NameEdit(dialog)->setText(name);
        Click(dialog, "BtnSave");
    }
};

TEST_P(SectionInfoTest, ListsSectionsInTheirOrderUnderOneColumn)
{
    AddSections({"内科", "外科", "儿科"});
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("科室信息"));
    EXPECT_EQ(Titles(Grid(*dialog)), QStringList{QStringLiteral("科室名称")});
    EXPECT_EQ(Shown(*dialog), QStringList({"内科", "外科", "儿科"}));
}

TEST_P(SectionInfoTest, AddingRefusesAnExistingNameButRenamingDoesNot)
{
    AddSections({"内科", "外科"});
    auto dialog = Open();

    // 内科 is already stored, so new mode refuses it and leaves the text in the edit.
    Save(*dialog, QStringLiteral("内科"));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("科室名称已经存在请确认!")});
    EXPECT_EQ(NameEdit(*dialog)->text(), QStringLiteral("内科")); // kept for correcting

    // A trailing blank makes another name.
    MessageBox::ClearShown();
    // Names are compared as stored, without trimming, so "内科 " counts as new. It is added at the
    // end, and the edit is cleared.
    Save(*dialog, QStringLiteral("内科 "));
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_EQ(Stored(), QStringList({"内科", "外科", "内科 "}));
    EXPECT_TRUE(NameEdit(*dialog)->text().isEmpty());

    // Renaming 外科 to the existing 内科 is accepted.
    DoubleClickRow(Grid(*dialog), 1);
    EXPECT_EQ(NameEdit(*dialog)->text(), QStringLiteral("外科"));
    // Rename mode skips the duplicate check, so two rows may now share 内科.
    Save(*dialog, QStringLiteral("内科"));
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_EQ(Stored(), QStringList({"内科", "内科", "内科 "}));
    EXPECT_EQ(Shown(*dialog), Stored());

    // Back in new mode: the same name is refused again, nothing added.
    Save(*dialog, QStringLiteral("内科"));
    // The rename put the dialog back in new mode, so the duplicate check applies again.
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("科室名称已经存在请确认!")});
    EXPECT_EQ(Stored().size(), 3);
}

TEST_P(SectionInfoTest, NamesAreStoredAsTyped)
{
    auto dialog = Open();
    // An empty name is neither stored nor reported.
    Save(*dialog, QString());
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_TRUE(Stored().isEmpty());

    // Quotes must reach the stored name intact, both inside a name and as the whole name.
    Save(*dialog, QStringLiteral("O'Neil 病区"));
    Save(*dialog, QStringLiteral("''"));
    EXPECT_EQ(Stored(), QStringList({"O'Neil 病区", "''"}));
    // A quote is also refused as existing and renamed as typed.
    Save(*dialog, QStringLiteral("O'Neil 病区"));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("科室名称已经存在请确认!")});
    // Row 1 holds "''"; renaming it to a text with a quote replaces that row in place.
    DoubleClickRow(Grid(*dialog), 1);
    Save(*dialog, QStringLiteral("it's"));
    EXPECT_EQ(Stored(), QStringList({"O'Neil 病区", "it's"}));
}

TEST_P(SectionInfoTest, DeletesTheGridsCurrentRowAfterTheQuestion)
{
    auto dialog = Open();
    // With no rows there is no current row, so the button does nothing at all.
    Click(*dialog, "BtnDel"); // empty grid: not even a question
    EXPECT_TRUE(MessageBox::ShownBoxes().empty());

    AddSections({"内科", "外科", "儿科"});
    dialog->RefreshSectionList();
    // The edit shows 内科, but the grid's current row is the one deleted.
    DoubleClickRow(Grid(*dialog), 0);
    // Deletion follows the grid's current row (儿科, row 2), not the row loaded into the edit (内科).
    SelectRow(Grid(*dialog), 2);
    // Answering no to the question must leave all three rows.
    MessageBox::SetNextAnswers({false});
    Click(*dialog, "BtnDel");
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("确认删除选中的科室?")});
    EXPECT_EQ(MessageBox::ShownBoxes().front().kind, MessageBox::Kind::Question);
    EXPECT_EQ(Stored().size(), 3);

    MessageBox::ClearShown();
    MessageBox::SetNextAnswers({true});
    Click(*dialog, "BtnDel");
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"确认删除选中的科室?", "删除科室信息成功!"}));
    EXPECT_EQ(Stored(), QStringList({"内科", "外科"}));
    EXPECT_EQ(Shown(*dialog), Stored());
    // The edit still holds 内科, because deleting another row does not touch the rename in progress.
    EXPECT_EQ(NameEdit(*dialog)->text(), QStringLiteral("内科"));

    // The section being renamed is deleted: the update finds no row, quietly.
    SelectRow(Grid(*dialog), 0);
    MessageBox::ClearShown();
    MessageBox::SetNextAnswers({true});
    Click(*dialog, "BtnDel");
    // The row being renamed is gone, so the update matches nothing: no message and no new row. The
    // dialog returns to new mode with an empty edit.
    Save(*dialog, QStringLiteral("心内科"));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"确认删除选中的科室?", "删除科室信息成功!"}));
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("外科")});
    EXPECT_TRUE(NameEdit(*dialog)->text().isEmpty());
    Save(*dialog, QStringLiteral("心内科")); // new mode again
    EXPECT_EQ(Stored(), QStringList({"外科", "心内科"}));
}

// Its patients and nurses would point at a section no list shows. A
// discharged patient does not hold it.
TEST_P(SectionInfoTest, ASectionWithPatientsInHospitalOrAccountsIsNotDeleted)
{
    const QString inUse = QStringLiteral("该科室下还有在院病人或用户，不能删除!");
    const struct {
        const char* holder; // the row that belongs to 儿科
        bool deleted;
    } cases[] = {
        {"insert into tblInPatientInfo(ContentID,SerialNumber,Name,InHospitalSection,"
         "CurrentStatus) values('P1','1','张三','儿科',1)",
         false},
        {"insert into tblUserInfo([Number],Pwd,SectionName) values('n1','x','儿科')", false},
        {"insert into tblInPatientInfo(ContentID,SerialNumber,Name,InHospitalSection,"
         "CurrentStatus) values('P2','2','李四','儿科',2)",
         true},
    };
    // Each case rebuilds the same two sections plus one row referring to 儿科. A patient with
    // CurrentStatus 1 or a user account blocks the deletion; a patient with CurrentStatus 2 does
    // not.
    for (const auto& [holder, deleted] : cases) {
        Exec(QStringLiteral("delete from tblInPatientInfo"));
        Exec(QStringLiteral("delete from tblUserInfo"));
        Exec(QStringLiteral("delete from tblSectionInfo"));
        AddSections({"内科", "儿科"});
        Exec(QString::fromUtf8(holder));
        auto dialog = Open();
        SelectRow(Grid(*dialog), 1);
        MessageBox::ClearShown();
        MessageBox::SetNextAnswers({true});
        QTest::mouseClick(Find<QPushButton>(*dialog, "BtnDel"), Qt::LeftButton);
        EXPECT_EQ(MessageBox::ShownTexts(),
                  QStringList({QStringLiteral("确认删除选中的科室?"),
                               deleted ? QStringLiteral("删除科室信息成功!") : inUse}))
            << holder;
        // Whether the deletion was refused or done, the grid must match the table afterwards.
        EXPECT_EQ(Stored(), deleted ? QStringList{"内科"} : QStringList({"内科", "儿科"}));
        EXPECT_EQ(Shown(*dialog), Stored());
    }
}

// Enter on the question keeps the section; the question says which one.
TEST_P(SectionInfoTest, TheDeletionQuestionNamesTheSectionAndDefaultsToNo)
{
    AddSections({"内科", "儿科"});
    auto dialog = Open();
    // Checks the question asked for row 1 by its section name; afterwards nothing may be deleted.
    ExpectDeletionQuestion(*dialog, Grid(*dialog), 1, QStringLiteral("儿科"));
    EXPECT_EQ(Stored(), QStringList({"内科", "儿科"}));
}

TEST_P(SectionInfoTest, FailuresNameTheActionAndKeepTheEdit)
{
    AddSections({"内科"});
    auto dialog = Open();
    DoubleClickRow(Grid(*dialog), 0);
    // Row 0 is loaded first, so the save that follows the drop fails as a rename rather than as an
    // add.
    Exec(QStringLiteral("drop table tblSectionInfo"));

    Save(*dialog, QStringLiteral("外科"));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("修改科室信息失败，请重试!")});
    // The failed text stays in the edit for a retry.
    EXPECT_EQ(NameEdit(*dialog)->text(), QStringLiteral("外科"));

    // BtnRegister leaves rename mode, so the next failure is reported as a failed add.
    Click(*dialog, "BtnRegister");
    MessageBox::ClearShown();
    Save(*dialog, QStringLiteral("儿科"));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("添加科室信息失败，请重试!")});
    EXPECT_EQ(NameEdit(*dialog)->text(), QStringLiteral("儿科"));

    MessageBox::ClearShown();
    MessageBox::SetNextAnswers({true});
    Click(*dialog, "BtnDel");
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({"确认删除选中的科室?", "删除科室信息失败，请重试!"}));

    MessageBox::ClearShown();
    dialog->RefreshSectionList();
    // Refreshing reports its own failure message rather than one from an earlier action.
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("刷新科室列表失败，请重试!")});
}

TEST_P(SectionInfoTest, EachChangeIsAuditedUnderTheAdministrator)
{
    auto dialog = Open();
    Save(*dialog, QStringLiteral("内科"));
    // A refused save changes nothing, so it writes no audit entry.
    Save(*dialog, QStringLiteral("内科")); // refused as existing: nothing changed
    DoubleClickRow(Grid(*dialog), 0);
    Save(*dialog, QStringLiteral("内一科"));
    MessageBox::SetNextAnswers({true});
    Click(*dialog, "BtnDel");
    // A rename is audited with its old and new names, and a deletion with the name the section had
    // when it was deleted.
    EXPECT_EQ(Audited(),
              QStringList({"新建科室 内科", "修改科室 内科 → 内一科", "删除科室 内一科"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, SectionInfoTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
