/*
 * Drives the started application with simulated mouse and key events on the real widgets, which
 * are looked up by object name through Find. Each test begins with StartOnChartPage, which seeds
 * demo data, logs in, activates the window and switches Pager to the chart page. FirstNode picks
 * patient and ward nodes from the patient tree. The helpers around AdvPopupMenu3 check whether
 * that popup is open, click its items and close it. MessageBox's record of shown boxes is cleared
 * at the start, so each test sees only the boxes its own steps raise.
 */
#include "StartupFixture.h"

#include "cli/DemoData.h"
#include "db/Dialect.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

namespace kelvaro
{
namespace
{

// A nurse's ward after start-up: the demo patients, logged in through the
// login window, the chart page in front. Everything below is done with the
// mouse and the keyboard on the real widgets.
class ClickedWindow : public test::StartupFixture
{
protected:
    void StartOnChartPage(const QString& code, const QString& password)
    {
        QString error;
        // Demo data is added before Start; if it fails, the test stops and prints the error text
        // AddDemoData filled in.
        ASSERT_TRUE(AddDemoData(db, QDateTime::currentDateTime(), &error)) << error.toStdString();
        Start(code, password);
        ASSERT_TRUE(Ready());
        // Activating the window and waiting until it is active keeps later focus and key events
        // from depending on window-system timing.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Index 1 of Pager is the page whose tree the tests below use.
        Find<QTabWidget>("Pager")->setCurrentIndex(1);
        // Clears boxes recorded during start-up, so a test's ShownBoxes count covers only its own
        // steps.
        MessageBox::ClearShown();
    }

    QTreeWidget* Tree() const { return Find<QTreeWidget>("PatientTreeView"); }

    // The first node at `depth` under the root named `root`: 1 a ward, 2 a patient.
    QTreeWidgetItem* FirstNode(const QString& root, int depth) const
    {
        // Only the first top-level item whose column-0 text equals root is tried; if none matches,
        // the result is nullptr.
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = Tree()->topLevelItem(i);
            if (node->text(0) != root)
                continue;
            // Descends one level per pass; `&& node` stops once a level found no suitable child,
            // and nullptr is then returned.
            for (int level = 0; level < depth && node; ++level) {
                QTreeWidgetItem* next = nullptr;
                // Above the last level, only a child that has children of its own is taken, so an
                // empty ward is skipped. At the last level, the first child is taken whatever it
                // holds. With depth 2 this gives the first patient of the first ward that has
                // patients; with depth 1 it gives the first ward, empty or not.
                for (int j = 0; j < node->childCount() && !next; ++j)
                    if (depth - level == 1 || node->child(j)->childCount())
                        next = node->child(j);
                node = next;
            }
            return node;
        }
        return nullptr;
    }

    // The menu counts as open exactly when it is visible.
    bool MenuOpen() const { return Find<QMenu>("AdvPopupMenu3")->isVisible(); }

    void CloseMenu()
    {
        // Escape is sent only to an open menu, so calling this after a step that showed none does
        // nothing.
        if (MenuOpen())
            QTest::keyClick(Find<QMenu>("AdvPopupMenu3"), Qt::Key_Escape);
    }

    void ClickMenuItem(QAction* item)
    {
        QMenu* menu = Find<QMenu>("AdvPopupMenu3");
        // Clicks the centre of the item's rectangle in the menu, as a user would, instead of
        // triggering the action directly.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
};

TEST_P(ClickedWindow, TheTreeMenuOpensOnEveryPatientWhateverWasClickedBefore)
{
    StartOnChartPage(QStringLiteral("admin"), QStringLiteral("admin"));
    // Patient, ward and root clicks are mixed in the order below, so the menu state must follow
    // only the node clicked last.
    QTreeWidgetItem* patient = FirstNode(QStringLiteral("在院病人"), 2);
    QTreeWidgetItem* ward = FirstNode(QStringLiteral("在院病人"), 1);
    // The root is simply the first top-level item.
    QTreeWidgetItem* root = Tree()->topLevelItem(0);
    ASSERT_TRUE(patient && ward && root);

    const struct {
        QTreeWidgetItem* node;
        bool menu;
    } clicks[] = {{patient, true}, {ward, false}, {patient, true},
                  {root, false},   {ward, false}, {patient, true}};
    int step = 0;
    // Each step must make the clicked node current and open the menu only on a patient. The menu
    // is closed afterwards so it cannot catch the next click.
    for (const auto& [node, menu] : clicks) {
        // The trace reads like "3: " followed by the node text, naming which click failed.
        SCOPED_TRACE(std::to_string(++step) + ": " + node->text(0).toStdString());
        RightClickNode(node);
        EXPECT_EQ(Tree()->currentItem(), node);
        EXPECT_EQ(MenuOpen(), menu);
        if (menu) {
            // For admin, N8, N12 and N13 must all be visible whenever the menu opens on a patient.
            EXPECT_TRUE(Find<QAction>("N8")->isVisible());
            EXPECT_TRUE(Find<QAction>("N12")->isVisible());
            EXPECT_TRUE(Find<QAction>("N13")->isVisible());
        }
        CloseMenu();
    }
}

// Enter on either confirmation of the clearing keeps the chart: No is the default of both.
TEST_P(ClickedWindow, ClearingFromTheTreeMenuAsksTwiceWithNoAsTheDefault)
{
    // nurse1 rather than admin, so N12 is expected hidden.
    StartOnChartPage(QStringLiteral("nurse1"), QStringLiteral("123456"));
    QTreeWidgetItem* patient = FirstNode(QStringLiteral("在院病人"), 2);
    ASSERT_NE(patient, nullptr);
    RightClickNode(patient);
    ASSERT_TRUE(MenuOpen());
    EXPECT_FALSE(Find<QAction>("N12")->isVisible()); // import and export are the administrator's
    // Two answers are queued before the click; the first being true lets a second question appear
    // for the test to record.
    MessageBox::SetNextAnswers({true, false});
    ClickMenuItem(Find<QAction>("N8"));
    // Clicking an item must also close the menu.
    EXPECT_FALSE(MenuOpen());
    const auto& boxes = MessageBox::ShownBoxes();
    // Exactly two boxes, each a question with No as its default button.
    ASSERT_EQ(boxes.size(), 2u);
    for (const MessageBox::Shown& box : boxes) {
        EXPECT_EQ(box.kind, MessageBox::Kind::Question);
        EXPECT_EQ(box.byDefault, MessageBox::Default::No) << box.text.toStdString();
    }
}

// A double-click opens the patient's chart; the entry dialog stores what is
// typed into it when 保存 is clicked, and the chart shows it.
TEST_P(ClickedWindow, DoubleClickOpensTheChartAndTheEntryDialogStoresWhatIsTyped)
{
    StartOnChartPage(QStringLiteral("nurse1"), QStringLiteral("123456"));
    QTreeWidgetItem* patient = FirstNode(QStringLiteral("在院病人"), 2);
    ASSERT_NE(patient, nullptr);
    // The double-click must load the chart into the session; the node's text must contain the
    // loaded SerialNumber.
    DoubleClickNode(patient);
    ASSERT_FALSE(window->session().ChartData->PatientID.isEmpty());
    EXPECT_TRUE(patient->text(0).contains(window->session().ChartData->SerialNumber));

    QString typedOn;
    // The handler receives each modal dialog and returns its result code.
    screen.onModal = [&typedOn](QDialog& dialog) {
        dialog.show();
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("TxtYB1"));
        auto* save = dialog.findChild<QPushButton*>(QStringLiteral("BtnSave"));
        auto* date = dialog.findChild<QDateEdit*>(QStringLiteral("DTDate"));
        // If a widget is missing, the handler rejects without typing, and the Days() check below
        // then fails with an empty date printed.
        if (!field || !save || !date)
            return int(QDialog::Rejected);
        // The date comes from the dialog's own picker, so the check looks up the day the dialog
        // was set to.
        typedOn = date->date().toString(QStringLiteral("yyyy-MM-dd"));
        // selectAll makes the typed text replace any value already in the field.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("39.7"));
        QTest::mouseClick(save, Qt::LeftButton);
        // Rejected is returned even after saving, so only the BtnSave click can have stored the
        // value.
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(Find<QToolButton>("BtnInputData"), Qt::LeftButton);
    // modalDialogs must list F_EditData as shown.
    EXPECT_TRUE(screen.modalDialogs.contains(QStringLiteral("F_EditData")));
    ASSERT_TRUE(window->session().ChartData->Days().count(typedOn)) << typedOn.toStdString();
    // The typed "39.7" must come back unchanged in the stored day for that date.
    EXPECT_EQ(window->session().ChartData->Days().at(typedOn).YB[0], QStringLiteral("39.7"));
}

// The admission number tells two patients of one name apart: the tree shows
// it whole, and so do the section filter and the filter row.
TEST_P(ClickedWindow, TreeLeavesAndSectionNamesAreShownWhole)
{
    StartOnChartPage(QStringLiteral("admin"), QStringLiteral("admin"));
    QTreeWidgetItem* patient = FirstNode(QStringLiteral("在院病人"), 2);
    ASSERT_NE(patient, nullptr);
    // sizeHintForColumn is protected in QTreeView but public in QAbstractItemView, hence the cast;
    // the widest item must fit the column.
    EXPECT_LE(static_cast<QAbstractItemView*>(Tree())->sizeHintForColumn(0),
              Tree()->columnWidth(0));
    const QString tip = patient->toolTip(0);
    // The part of the node text before its first '[' must appear in the tooltip, and so must the
    // ward's name.
    EXPECT_TRUE(tip.contains(patient->text(0).section(QLatin1Char('['), 0, 0)));
    EXPECT_TRUE(tip.contains(patient->parent()->text(0)));

    // Index 0 of Pager holds the section filter and filter row checked below.
    Find<QTabWidget>("Pager")->setCurrentIndex(0);
    QComboBox* sections = Find<QComboBox>("CBoxSectionList");
    QStyleOptionComboBox option;
    option.initFrom(sections);
    // Measures the style's edit-field rectangle, the part that actually shows text, rather than
    // the whole combo box. It is compared with the advance of the section name tested.
    const QRect field = sections->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, sections);
    EXPECT_GE(field.width(),
              sections->fontMetrics().horizontalAdvance(QStringLiteral("重症监护病区")));

    // Choosing 出院 renames the date label; the pickers stay where they were.
    const int pickerAt = Find<QDateEdit>("DTBegin")->x();
    Find<QComboBox>("CBoxStatus")->setFocus();
    // One Down key on the focused combo box moves to the next entry.
    QTest::keyClick(Find<QComboBox>("CBoxStatus"), Qt::Key_Down);
    ASSERT_EQ(Find<QComboBox>("CBoxStatus")->currentText(), QStringLiteral("出院"));
    EXPECT_EQ(Find<QLabel>("LbType")->text(), QStringLiteral("出院日期"));
    // Pending layout events run before the position is read again, so any shift caused by the new
    // label text has taken effect.
    QApplication::processEvents();
    EXPECT_EQ(Find<QDateEdit>("DTBegin")->x(), pickerAt);
}

// Only the SQLite engine is instantiated for these window tests.
INSTANTIATE_TEST_SUITE_P(Local, ClickedWindow, testing::Values(Engine::SQLite), test::EngineName);

} // namespace
} // namespace kelvaro
