/*
 * Checks the patient tree on the chart page: the statement that reads its patients, and how
 * TreeFixture's window builds, rebuilds and selects the tree's nodes. Patients are added through
 * the fixture's helpers after the window has started. The tree is then rebuilt by clicking
 * BtnRefreshTree, or by changing a date of its period. Shape prints the whole tree, so one
 * comparison covers node order, texts and expansion. The fixture sets the period to March 2015
 * with signals blocked, so changing the dates there rebuilds nothing.
 */
#include "TreeFixture.h"

#include "chart/PatientTreeData.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

namespace kelvaro
{
namespace
{

// Fixed times around the March 2015 period: March7 falls inside it, February1 before it and April2
// after it.
const QDateTime March7(QDate(2015, 3, 7), QTime(8, 5, 9));
const QDateTime February1(QDate(2015, 2, 1), QTime(9, 0));
const QDateTime April2(QDate(2015, 4, 2), QTime(9, 0));

// The tree as indented lines: one blank of indent per level, "+" when expanded.
QStringList Shape(const QTreeWidgetItem* node, int level = 0)
{
    // A depth-first walk: each child's line is followed by the lines of its own subtree. "+" is
    // added only to a node that has children and is expanded, so an empty section never shows one.
    QStringList lines;
    for (int i = 0; i < node->childCount(); ++i) {
        const QTreeWidgetItem* child = node->child(i);
        lines << QString(level, QLatin1Char(' ')) + child->text(0) +
                     (child->childCount() && child->isExpanded() ? QStringLiteral("+") : QString());
        lines << Shape(child, level + 1);
    }
    return lines;
}

TEST(PatientTreeStatement, ReadsEveryInHospitalAndDischargedByDischargeDate)
{
    // Status 1 reads every in-hospital patient whatever the dates. Status 2 adds a discharge-date
    // range written with the dialect's date quote, "#" for SQLite, and reads from the dialect's
    // patient source.
    const Dialect& server = DialectFor(Engine::SQLServer);
    const QDate from(2015, 3, 1), to(2015, 3, 31);
    EXPECT_EQ(PatientTreeStatement(server, from, to, 1),
              QStringLiteral("select ContentID,SerialNumber,Name,InHospitalSection,BedNo from "
                             "ViewInPatientInfo where CurrentStatus=1"));
    EXPECT_EQ(PatientTreeStatement(DialectFor(Engine::SQLite), from, to, 2),
              QStringLiteral("select ContentID,SerialNumber,Name,InHospitalSection,BedNo from "
                             "tblInPatientInfo where OutHospitalDate between #2015-03-01 "
                             "00::00::00# and #2015-03-31 23::59::59# and CurrentStatus=2"));
}

using PatientTree = test::TreeFixture;

TEST_P(PatientTree, SectionsUnderBothRootsWithEveryInHospitalAndTheDischargedOfThePeriod)
{
    AddSections({QStringLiteral("内科"), QStringLiteral("外科"), QStringLiteral("儿科")});
    AddPatient("A1", "王一", "内科", March7);
    AddPatient("A2", "O'Neil", "外科", February1, 2, March7); // discharged in the period
    AddPatient("A3", "李三", "内科", February1);              // admitted before it: shown
    AddPatient("A4", "赵四", "已撤科室", March7);             // his section is gone
    AddPatient("A5", "钱五", "内科", March7.addDays(1));
    AddPatient("A6", "孙六", "内科", March7, 2, April2); // discharged after it
    AddPatient("A7", "周七", "内科 ", March7);           // not quite the section's name
    // The patients were added after the window started, so only this click makes them appear.
    QTest::mouseClick(Find<QToolButton>("BtnRefreshTree"), Qt::LeftButton);

    // 内科 under the in-hospital root holds A1, A3 and A5. A4 and A7 appear nowhere, because no
    // section name matches theirs exactly. A6 is absent, since he was discharged after the period.
    EXPECT_EQ(Shape(Find<QTreeWidget>("PatientTreeView")->invisibleRootItem()),
              QStringList({"在院病人+", " 内科+", "  王一[A1]", "  李三[A3]", "  钱五[A5]", " 外科",
                           " 儿科", "出院病人+", " 内科", " 外科+", "  O'Neil[A2]", " 儿科"}));
    // The tree still loaded A4 and A7, so only the placing under sections drops them. A6 is not
    // loaded at all.
    QStringList loaded;
    for (const PatientInfo& patient : Tree().TreePatients())
        loaded << patient.SerialNumber + ":" + patient.InHospitalSection + ":" +
                      QString::number(patient.Status);
    loaded.sort();
    EXPECT_EQ(loaded, QStringList({"A1:内科:1", "A2:外科:2", "A3:内科:1", "A4:已撤科室:1",
                                   "A5:内科:1", "A7:内科 :1"}));

    Select({"出院病人", "外科", "O'Neil[A2]"});
    // The selected leaf maps back to A2's record, with its name and discharged status.
    const PatientInfo* leaf = Tree().SelectedPatient();
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->ContentID, "IDA2");
    EXPECT_EQ(leaf->Name, "O'Neil");
    EXPECT_EQ(leaf->Status, 2);
    // Root and section nodes carry no patient, so SelectedPatient gives nullptr on them.
    for (const QStringList& branch : {QStringList{"出院病人"}, QStringList{"在院病人", "内科"}}) {
        Select(branch);
        EXPECT_EQ(Tree().SelectedPatient(), nullptr) << branch.join('/').toStdString();
    }
}

TEST_P(PatientTree, WithoutSectionsOnlyTheRootsAndSameNamedSectionsShareTheirPatients)
{
    // With no sections defined, the roots have no children and no "+", and the patient shows
    // nowhere.
    AddPatient("A1", "王一", "内科", March7);
    QTest::mouseClick(Find<QToolButton>("BtnRefreshTree"), Qt::LeftButton);
    EXPECT_EQ(Shape(Find<QTreeWidget>("PatientTreeView")->invisibleRootItem()),
              QStringList({"在院病人", "出院病人"}));

    // Two sections with the same name each get a node, and each lists the same patient.
    AddSections({QStringLiteral("内科"), QStringLiteral("内科")});
    QTest::mouseClick(Find<QToolButton>("BtnRefreshTree"), Qt::LeftButton);
    EXPECT_EQ(Shape(Find<QTreeWidget>("PatientTreeView")->invisibleRootItem()),
              QStringList({"在院病人+", " 内科+", "  王一[A1]", " 内科+", "  王一[A1]", "出院病人+",
                           " 内科", " 内科"}));
}

TEST_P(PatientTree, EitherDateOfThePeriodRebuildsTheTreeAndOnlyThen)
{
    AddSections({QStringLiteral("内科")});
    AddPatient("A1", "王一", "内科", March7);
    AddPatient("A2", "李二", "内科", February1, 2, March7.addDays(2));
    // Changing a period date rebuilds the tree without the refresh button. From March 10, A2's
    // discharge on March 9 falls outside the period.
    Find<QDateEdit>("DTBegin2")->setDate(QDate(2015, 3, 10));
    EXPECT_EQ(Node({"出院病人", "内科", "李二[A2]"}), nullptr);
    EXPECT_NE(Node({"在院病人", "内科", "王一[A1]"}), nullptr) << "in hospital, whatever the dates";
    Find<QDateEdit>("DTBegin2")->setDate(QDate(2015, 3, 1));
    ASSERT_NE(Node({"出院病人", "内科", "李二[A2]"}), nullptr);

    // A discharge shows only after the next rebuild.
    ASSERT_TRUE(db().Exec("update tblInPatientInfo set CurrentStatus=2, OutHospitalDate=" +
                          DateTimeLiteral(db().dialect(), March7.addDays(2)) +
                          " where SerialNumber='A1'"));
    // Until the next rebuild, the node and its record keep status 1 from the last read.
    Select({"在院病人", "内科", "王一[A1]"});
    EXPECT_EQ(Tree().SelectedPatient()->Status, 1);
    // Changing the end date rebuilds the tree. A1, discharged on March 9 within March 1–30, moves
    // under the discharged root.
    Find<QDateEdit>("DTEnd2")->setDate(QDate(2015, 3, 30));
    EXPECT_NE(Node({"出院病人", "内科", "王一[A1]"}), nullptr);
    EXPECT_EQ(Node({"在院病人", "内科", "王一[A1]"}), nullptr);
}

// A ward's tree holds every patient in hospital, however long ago he came, in
// bed order as the round has them: 2 before 10, beds without a number last.
TEST_P(PatientTree, InHospitalPatientsOfAnyAdmissionDateInBedOrder)
{
    AddSections({QStringLiteral("内科")});
    const struct {
        const char* serial;
        const char* name;
        const char* bed;
        QDateTime admitted;
    } patients[] = {
        {"B1", "十床", "10", March7},
        {"B2", "加床", "加1", March7},
        {"B3", "二床", "2", March7.addDays(-400)},
        {"B4", "三床", "3", February1},
    };
    for (const auto& p : patients) {
        AddPatient(p.serial, p.name, "内科", p.admitted);
        ASSERT_TRUE(db().Exec(QStringLiteral("update tblInPatientInfo set BedNo='%1' where "
                                             "SerialNumber='%2'")
                                  .arg(QString::fromUtf8(p.bed), QString::fromUtf8(p.serial))));
    }
    QTest::mouseClick(Find<QToolButton>("BtnRefreshTree"), Qt::LeftButton);
    // Beds sort by number, not as text: 2 (admitted 400 days earlier, still listed), then 3, then
    // 10, with "加1" last because it has no number. Sorted as text, "10" would come before "2".
    EXPECT_EQ(Shape(Find<QTreeWidget>("PatientTreeView")->invisibleRootItem()),
              QStringList({"在院病人+", " 内科+", "  二床[B3]", "  三床[B4]", "  十床[B1]",
                           "  加床[B2]", "出院病人+", " 内科"}));
}

// A right-click selects the node under the pointer, so that the menu acts on
// it; the menu's chart items open only on a patient (import and export are
// the administrator's), and a click on empty space leaves the selection.
TEST_P(PatientTree, RightClickSelectsTheNodeAndOpensTheMenuOnlyOnPatients)
{
    AddSections({QStringLiteral("内科")});
    AddPatient("A1", "王一", "内科", March7);
    QTest::mouseClick(Find<QToolButton>("BtnRefreshTree"), Qt::LeftButton);
    const struct {
        QStringList node;
        bool menu;
    } cases[] = {
        {{"在院病人"}, false},
        {{"在院病人", "内科", "王一[A1]"}, true},
        {{"出院病人", "内科"}, false},
        {{"在院病人", "内科", "王一[A1]"}, true},
    };
    // The last case returns to the patient after a section node, so the selection moves back and
    // the menu opens again.
    for (const auto& [path, menu] : cases) {
        SCOPED_TRACE(path.join('/').toStdString());
        // The click goes through the window system, so it both selects the node and, on a patient,
        // opens AdvPopupMenu3.
        RightClickNode(Node(path));
        EXPECT_EQ(Find<QTreeWidget>("PatientTreeView")->currentItem(), Node(path));
        EXPECT_EQ(Find<QMenu>("AdvPopupMenu3")->isVisible(), menu);
        if (menu) {
            EXPECT_TRUE(Find<QAction>("N8")->isVisible());
            EXPECT_FALSE(Find<QAction>("N12")->isVisible());
            EXPECT_FALSE(Find<QAction>("N13")->isVisible());
            // Escape closes the menu, so the next click reaches the tree rather than the open
            // popup.
            QTest::keyClick(Find<QMenu>("AdvPopupMenu3"), Qt::Key_Escape);
        }
    }
    QWidget* viewport = Find<QTreeWidget>("PatientTreeView")->viewport();
    // A point 5 pixels above the viewport's bottom lies below the few nodes, on empty space.
    const QPoint belowTheNodes(10, viewport->height() - 5);
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                      viewport->mapTo(window.get(), belowTheNodes));
    // A right-click on empty space keeps the patient selected before it current.
    EXPECT_EQ(Find<QTreeWidget>("PatientTreeView")->currentItem(),
              Node({"在院病人", "内科", "王一[A1]"}));
}

// Runs every PatientTree case once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, PatientTree, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
