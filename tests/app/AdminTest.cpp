/*
 * Drives the administrator's menu items in the main window through the patient-list fixture. Each
 * test sets onModal to act on the dialog an item opens, triggers the item, then checks the grids,
 * message texts and session fields the dialog leaves. ShownBy reads a grid's first visual column
 * and rejects the dialog. OpenChart loads one patient's chart into the session so that the redrawn
 * week can be compared with Drawn. SectionsAfterStart logs in as admin on a database with no
 * sections and checks that sections added in the dialog reach the list's filter. Each suite runs
 * once per engine from AllEngines.
 */
#include "app/PatientListFixture.h"

#include "forms/U_SectionInfo.h"
#include "forms/U_SetParams.h"
#include "forms/U_UserInfo.h"
#include "render/DrawChartPage.h"
#include "support/TypeText.h"
#include "ward/WardService.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace kelvaro
{
namespace
{

class AdminTest : public test::PatientListFixture
{
protected:
    // The grid's first column of the dialog shown by `menuItem`.
    QStringList ShownBy(QAction* menuItem, const char* grid)
    {
        QStringList shown;
        // Stands in for the modal dialog: it reads the grid while the dialog is open, then returns
        // Rejected as the dialog's result.
        onModal = [&](QDialog& dialog) {
            dialog.show();
            const auto* view = dialog.findChild<QTableView*>(QString::fromLatin1(grid));
            EXPECT_NE(view, nullptr) << grid;
            // The loop's view check lets a missing grid, already reported above, give an empty
            // list instead of a crash. logicalIndex(0) takes the column shown first, which can
            // differ from model column 0 once headers are moved.
            for (int row = 0; view && row < view->model()->rowCount(); ++row)
                shown << view->model()
                             ->index(row, view->horizontalHeader()->logicalIndex(0))
                             .data()
                             .toString();
            return int(QDialog::Rejected);
        };
        menuItem->trigger();
        return shown;
    }

    // The chart of one patient open in the window, as the chart view leaves it.
    void OpenChart()
    {
        AddPatient(QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("内科"),
                   QDateTime(QDate(2015, 3, 2), QTime(8, 0)));
        // An ASSERT in a void helper only leaves this helper, so callers go on unless they check
        // for a fatal failure.
        ASSERT_TRUE(WardService(window->session().DBConnect, window->session().UserNumber)
                        .OpenPatientChart(*window->session().ChartData, QStringLiteral("ID1001")));
    }

    QImage Drawn(const ChartPageSettings& settings)
    {
        QImage page;
        // Draws week 1 of the session's chart with the given settings, for comparison with the
        // bitmap the window keeps.
        DrawChartPage(page, *window->session().ChartData, 1, settings);
        return page;
    }
};

TEST_P(AdminTest, MenuItemsOpenTheDialogsOnTheMainConnection)
{
    AddSections({"内科", "外科"});
    // Adds a second user besides the fixture's nurse1, so the user grid must list both, with n01
    // first.
    ASSERT_TRUE(db().Exec(QStringLiteral(
        "insert into tblUserInfo([Number],Pwd,SectionName) values('n01','','内科')")));
    EXPECT_EQ(ShownBy(Find<QAction>("N3"), "SectionList"), QStringList({"内科", "外科"}));
    EXPECT_EQ(ShownBy(Find<QAction>("N4"), "UserList"), QStringList({"n01", "nurse1"}));
    // Counts one modal per trigger, so both dialogs opened once and no other modal came up.
    EXPECT_EQ(modalDialogs, 2);
}

TEST_P(AdminTest, SavedParametersApplyAtOnceAndTheWeekIsRedrawn)
{
    OpenChart();
    // Set before the save to show that the save leaves the backup mode as it was.
    window->session().BackupMode = 3;
    onModal = [](QDialog& dialog) {
        dialog.show();
        // These fields end up as StartHour 4, Offset 3 and TitleOffset 5, as checked below.
        const std::pair<const char*, const char*> typed[] = {
            {"TxtValue", "4"}, {"TxtOffset", "3"}, {"TxtTitleOffset", "5"}};
        for (const auto& [edit, text] : typed)
            dialog.findChild<QLineEdit*>(QString::fromLatin1(edit))
                ->setText(QString::fromUtf8(text));
        dialog.findChild<QAbstractButton*>(QStringLiteral("RdoFixedTime"))->click();
        dialog.findChild<QAbstractButton*>(QStringLiteral("BtnSave"))->click();
        return dialog.result();
    };
    Find<QAction>("N10")->trigger();
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({"参数保存成功!", "参数配置成功，重新登录后生效!"}));
    EXPECT_EQ(window->session().StartHour, 4);
    EXPECT_EQ(window->session().Offset, 3);
    EXPECT_EQ(window->session().TitleOffset, 5);
    EXPECT_EQ(window->session().PrinterName, QString());
    EXPECT_EQ(window->session().BackupMode, 3); // the backup settings wait for the next start
    EXPECT_FALSE(window->session().BackupHour.has_value());
    // {4, 3, 5, false} matches the saved StartHour, Offset and TitleOffset. The drawing with 2
    // instead of 4 must differ, which shows the bitmap took the new start hour.
    const QImage expected = Drawn({4, 3, 5, false});
    EXPECT_EQ(window->session().ChartBitmap, expected);
    EXPECT_NE(window->session().ChartBitmap, Drawn({2, 3, 5, false}));
}

TEST_P(AdminTest, LeavingTheParametersChangesNothingButStillRedraws)
{
    OpenChart();
    window->session().StartHour = 6;
    window->session().PrinterName = QStringLiteral("病区打印机");
    onModal = [](QDialog& dialog) {
        dialog.show();
        // A typed value that BtnExit must drop, so StartHour stays 6.
        dialog.findChild<QLineEdit*>(QStringLiteral("TxtValue"))->setText(QStringLiteral("4"));
        dialog.findChild<QAbstractButton*>(QStringLiteral("BtnExit"))->click();
        return dialog.result();
    };
    Find<QAction>("N10")->trigger();
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_EQ(window->session().StartHour, 6);
    EXPECT_EQ(window->session().PrinterName, QStringLiteral("病区打印机"));
    // Redrawn from the unchanged session: start hour 6, with offset and title offset both 0.
    EXPECT_EQ(window->session().ChartBitmap, Drawn({6, 0, 0, false}));
}

INSTANTIATE_TEST_SUITE_P(Engines, AdminTest, test::AllEngines(), test::EngineName);

// The administrator's window on a fresh database: no section when it starts.
class SectionsAfterStart : public AdminTest
{
protected:
    // Logs in as admin rather than as the fixture's default user.
    SectionsAfterStart() { loginCode = loginPassword = QStringLiteral("admin"); }

    // 科室信息 from the menu: each name typed and saved, then 退出.
    void AddInDialog(const QStringList& names)
    {
        // Captures `names` by reference, which is why onModal is cleared once the trigger that
        // uses it has returned.
        onModal = [&](QDialog& dialog) {
            dialog.show();
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("TxtSectionName"));
            auto* save = dialog.findChild<QAbstractButton*>(QStringLiteral("BtnSave"));
            for (const QString& typed : names) {
                // Focus comes first so the typed keys land in the name field; each name is saved
                // by its own click.
                name->setFocus();
                test::TypeText(name, typed);
                QTest::mouseClick(save, Qt::LeftButton);
            }
            return int(QDialog::Rejected);
        };
        Find<QAction>("N3")->trigger();
        onModal = nullptr;
    }

    QStringList Filter() const
    {
        auto* filter = Find<QComboBox>("CBoxSectionList");
        QStringList items;
        for (int i = 0; i < filter->count(); ++i)
            items << filter->itemText(i);
        return items;
    }
};

// The sections added reach the list's filter at once, its choice and the
// list's selection kept; the first one's patients are listed without a new start.
TEST_P(SectionsAfterStart, TheListsFilterTakesTheSectionsAdded)
{
    AddPatient(QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("内科"),
               QDateTime(QDate(2015, 3, 7), QTime(8, 0)));
    for (const char* serial : {"1002", "1003"})
        AddPatient(QString::fromLatin1(serial), QStringLiteral("李四"), QStringLiteral("外科"),
                   QDateTime(QDate(2015, 3, 7), QTime(8, 0)));
    ASSERT_TRUE(Filter().isEmpty());
    // No section exists yet, so the filter is empty and no patient is listed, though three are
    // stored.
    ASSERT_TRUE(Listed().isEmpty());

    AddInDialog({QStringLiteral("内科"), QStringLiteral("外科")});
    EXPECT_EQ(Filter(), QStringList({"内科", "外科"}));
    // The first added section becomes the filter's choice, so only patient 1001 shows.
    EXPECT_EQ(Listed(), QStringList{"1001"});

    QTest::keyClick(Find<QComboBox>("CBoxSectionList"), Qt::Key_Down); // 外科
    ASSERT_EQ(Listed(), QStringList({"1002", "1003"}));
    auto* list = Find<QTableView>("PatientList");
    // Row 1 is selected so the check below can show that adding a section keeps the selection.
    list->selectRow(1);
    AddInDialog({QStringLiteral("儿科")});
    EXPECT_EQ(Filter(), QStringList({"内科", "外科", "儿科"}));
    EXPECT_EQ(Find<QComboBox>("CBoxSectionList")->currentText(), QStringLiteral("外科"));
    EXPECT_EQ(Listed(), QStringList({"1002", "1003"}));
    EXPECT_EQ(list->currentIndex().row(), 1); // the list stays where it was
}

INSTANTIATE_TEST_SUITE_P(Engines, SectionsAfterStart, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
