/*
 * Checks the main window TF_Main as it is built. Most cases construct the window without showing
 * it, so start-up has not run, and its captions, menus, defaults and first control states can be
 * read directly. Cases that need a shown window use a ScriptedScreen: start-up finds no database,
 * and every dialog is rejected. The resulting window's sizing, layout and exit button can still be
 * tested. ItemNames and CaptionsOf turn a menu and a control's labels into lists, each compared in
 * one assertion.
 */
#include "StartupFixture.h"

#include "app/U_Main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kelvaro;
using test::Find;

namespace
{

// Gives the menu's actions in order, separators included, by object name; an action without a name
// gives an empty string, like the one between NPdf and NWard.
QStringList ItemNames(const QMenu* menu)
{
    QStringList names;
    for (const QAction* item : menu->actions())
        names << item->objectName();
    return names;
}

// Collects the text of each label whose buddy is the control. TxtWeek has two such labels, "第" and
// "周", and gets both.
QStringList CaptionsOf(const TF_Main& window, const QWidget* control)
{
    QStringList captions;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == control)
            captions << label->text();
    return captions;
}

} // namespace

TEST(MainWindow, OpensOnThePatientPageWithItsCaptionAndSize)
{
    // Constructed but not shown, so start-up has not run and the first tab is still current.
    TF_Main window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelvaro电子体温单"));
    const auto* pager = window.findChild<QTabWidget*>(QStringLiteral("Pager"));
    ASSERT_NE(pager, nullptr);
    ASSERT_EQ(pager->count(), 2);
    EXPECT_EQ(pager->tabText(0), QStringLiteral("病人管理"));
    EXPECT_EQ(pager->tabText(1), QStringLiteral("体温单"));
    EXPECT_EQ(pager->currentIndex(), 0);
    EXPECT_EQ(window.size(), QSize(1057, 716));
}

TEST(MainWindow, NeverGetsNarrowerThan1000Pixels)
{
    // Start-up finds no database here, and gives up without anyone at the screen.
    const test::ScriptedScreen screen;
    const auto window = screen.StartMainWindow();
    // Any requested width below 1000 comes back as 1000, while 1001 is kept. processEvents lets
    // each resize take effect before the width is read.
    for (const int asked : {999, 900, 1}) {
        window->resize(asked, 700);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->width(), 1000) << asked;
    }
    window->resize(1001, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), 1001);
}

TEST(MainWindow, SharedValuesHoldTheirDefaultsBeforeStartUp)
{
    const TF_Main window;
    for (const QString* text :
         {&window.session().DatabaseKind, &window.session().HospitalName,
          &window.session().ServerName, &window.session().DBUser, &window.session().DBPassword,
          &window.session().DBName, &window.session().DateQuote, &window.session().DateTimeFormat,
          &window.session().DayStartSuffix, &window.session().DayEndSuffix,
          &window.session().PatientSource, &window.session().UserNumber,
          &window.session().UserSection, &window.session().PrinterName})
        EXPECT_TRUE(text->isEmpty());
    // Before start-up, the backup mode is 1, the chart's start hour 2 and the print mode 1, and
    // the backup hour and minute hold no value.
    EXPECT_EQ(window.session().BackupMode, 1);
    EXPECT_FALSE(window.session().BackupHour.has_value());
    EXPECT_FALSE(window.session().BackupMinute.has_value());
    EXPECT_EQ(window.session().Offset, 0);
    EXPECT_EQ(window.session().TitleOffset, 0);
    EXPECT_EQ(window.session().StartHour, 2);
    EXPECT_EQ(window.session().PrintMode, 1);
    EXPECT_TRUE(window.session().ChartBitmap.isNull());
    EXPECT_EQ(window.session().ChartPrinter, nullptr);
    EXPECT_EQ(window.session().ChartData, nullptr);
    EXPECT_EQ(window.session().PatientStatus, 0);
    // The minute timer already has its 60000 ms interval but is not running yet.
    EXPECT_EQ(Find<QTimer>(window, "BackDBTime")->interval(), 60000);
    EXPECT_FALSE(Find<QTimer>(window, "BackDBTime")->isActive());
}

TEST(MainWindow, EveryNamedControlHasItsCaption)
{
    const TF_Main window;
    const struct {
        const char* name;
        QString text;
    } controls[] = {
        {"BtnBaseInfo", "基础信息"},
        {"BtnRefreshPatientList", "刷新病人"},
        {"BtnRefreshList", "添加病人"},
        {"BtnCheckAdvice", "修改病人"},
        {"BtnCalcPrice", "删除病人"},
        {"BtnOutHos", "病人出院"},
        {"BtnOutHosReturn", "出院回退"},
        {"BtnExit", "退出"},
        {"LbType", "入院日期："},
        {"BtnRefreshTree", "刷新病人"},
        {"BtnInputData", "录入体温数据"},
        {"AdvToolBarMenuButton1", "打印体温单"},
        {"BtnRefresh", "刷新"},
        {"ChkOffsetPreView", "偏移预览"},
        {"N1", "打印当前页"},
        {"N2", "打印全部页"},
        {"N3", "科室信息"},
        {"N4", "用户管理"},
        {"N10", "设置参数"},
        {"N14", "选项设置"},
        {"N9", "数据库配置"},
        {"N7", "数据库压缩"},
        {"N5", "数据库备份"},
        {"N8", "清除病人体温单数据"},
        {"N12", "导入体温单数据"},
        {"N13", "导出体温单数据"},
    };
    // Each caption is read through the "text" property, so one loop covers buttons, labels, check
    // boxes and actions alike.
    for (const auto& control : controls) {
        const QObject* found = window.findChild<QObject*>(QString::fromLatin1(control.name));
        ASSERT_NE(found, nullptr) << control.name;
        EXPECT_EQ(found->property("text").toString(), control.text) << control.name;
    }

    const struct {
        const char* name;
        QStringList captions;
    } captioned[] = {
        {"TxtName", {"姓名："}},         {"TxtSN", {"住院号："}},     {"CBoxStatus", {"状态："}},
        {"CBoxSectionList", {"科室："}}, {"DTBegin", {"入院日期："}}, {"DTEnd", {"至"}},
        {"TxtWeek", {"第", "周"}},       {"DTBegin2", {"日期："}},    {"DTEnd2", {"至"}},
    };
    for (const auto& control : captioned) {
        const auto* found = window.findChild<QWidget*>(QString::fromLatin1(control.name));
        ASSERT_NE(found, nullptr) << control.name;
        EXPECT_EQ(CaptionsOf(window, found), control.captions) << control.name;
    }
    // These widgets have no caption; the test checks only that they exist.
    for (const char* name : {"PatientList", "PatientTreeView", "ScrollBox", "Image"})
        EXPECT_NE(window.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST(MainWindow, MenusHoldTheirItemsInOrder)
{
    const TF_Main window;
    EXPECT_EQ(ItemNames(Find<QMenu>(window, "AdvPopupMenu1")),
              QStringList({"N1", "N2", "NContinue", "NPreview", "NPdf", "", "NWard"}));
    EXPECT_EQ(ItemNames(Find<QMenu>(window, "AdvPopupMenu2")),
              QStringList({"N3", "N4", "N10", "N14", "N16", "N6", "N9", "N7", "N5"}));
    EXPECT_EQ(ItemNames(Find<QMenu>(window, "AdvPopupMenu3")),
              QStringList({"N8", "N11", "N12", "N13", "N15"}));
    EXPECT_TRUE(Find<QAction>(window, "N6")->isSeparator());
    EXPECT_TRUE(Find<QAction>(window, "N11")->isSeparator());
    // The two tool buttons open AdvPopupMenu2 and AdvPopupMenu1 as their drop-down menus.
    EXPECT_EQ(Find<QToolButton>(window, "BtnBaseInfo")->menu(),
              Find<QMenu>(window, "AdvPopupMenu2"));
    EXPECT_EQ(Find<QToolButton>(window, "AdvToolBarMenuButton1")->menu(),
              Find<QMenu>(window, "AdvPopupMenu1"));
}

TEST(MainWindow, ControlsStartInTheirInitialState)
{
    const TF_Main window;
    // Before start-up, BtnBaseInfo, N12 and N13 are hidden; StartupTest shows that an
    // administrator login makes them visible.
    EXPECT_TRUE(Find<QToolButton>(window, "BtnBaseInfo")->isHidden());
    EXPECT_FALSE(Find<QAction>(window, "N12")->isVisible());
    EXPECT_FALSE(Find<QAction>(window, "N13")->isVisible());
    // BtnOutHosReturn starts disabled and BtnOutHos enabled.
    EXPECT_FALSE(Find<QToolButton>(window, "BtnOutHosReturn")->isEnabled());
    EXPECT_TRUE(Find<QToolButton>(window, "BtnOutHos")->isEnabled());
    EXPECT_EQ(Find<QToolButton>(window, "BtnRefreshPatientList")->toolTip(),
              QStringLiteral("刷新病人列表"));

    ASSERT_EQ(Find<QComboBox>(window, "CBoxStatus")->count(), 2);
    EXPECT_EQ(Find<QComboBox>(window, "CBoxStatus")->itemText(0), QStringLiteral("在院"));
    EXPECT_EQ(Find<QComboBox>(window, "CBoxStatus")->itemText(1), QStringLiteral("出院"));
    // The status combo starts on "在院", its first item.
    EXPECT_EQ(Find<QComboBox>(window, "CBoxStatus")->currentIndex(), 0);

    EXPECT_EQ(Find<QSpinBox>(window, "TxtWeek")->minimum(), 1);
    EXPECT_EQ(Find<QSpinBox>(window, "TxtWeek")->maximum(), 100);
    EXPECT_EQ(Find<QSpinBox>(window, "TxtWeek")->value(), 1);
    EXPECT_FALSE(Find<QCheckBox>(window, "ChkOffsetPreView")->isChecked());

    EXPECT_EQ(Find<QLabel>(window, "Image")->size(), QSize(800, 1150));
    EXPECT_EQ(Find<QTreeWidget>(window, "PatientTreeView")->parentWidget()->width(), 224);
    const int widths[] = {220, 250, 280, 802};
    // Builds the names StatusPanel0 to StatusPanel3, each paired with its maximum width: 220, 250,
    // 280 and 802 pixels.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "StatusPanel" + QByteArray::number(i);
        EXPECT_EQ(Find<QLabel>(window, name.constData())->maximumWidth(), widths[i]) << i;
    }
}

// Start-up shows the administrator's button; the tool bar must make room for it.
TEST(MainWindow, HiddenToolButtonAppearsWhenShown)
{
    // Start-up finds no database here, and gives up without anyone at the screen.
    const test::ScriptedScreen screen;
    const auto window = screen.StartMainWindow();
    // Pending layout runs first, so BtnExit's x is measured before BtnBaseInfo appears.
    QCoreApplication::processEvents();
    const int exitLeft = Find<QToolButton>(*window, "BtnExit")->x();
    Find<QToolButton>(*window, "BtnBaseInfo")->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Find<QToolButton>(*window, "BtnBaseInfo")->isVisible());
    // BtnExit has moved right, so the tool bar made room for the newly shown button.
    EXPECT_GT(Find<QToolButton>(*window, "BtnExit")->x(), exitLeft);
}

TEST(MainWindow, ExitButtonClosesTheWindow)
{
    // Start-up finds no database here, and gives up without anyone at the screen.
    const test::ScriptedScreen screen;
    const auto window = screen.StartMainWindow();
    // After the click on BtnExit, the window must no longer be visible.
    QTest::mouseClick(Find<QToolButton>(*window, "BtnExit"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}
