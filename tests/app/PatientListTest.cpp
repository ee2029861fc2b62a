/*
 * Checks the patient list in two ways. The first is PatientListStatement's SQL text for each
 * dialect. The second is the window's grid, driven by its filter widgets, buttons and keys against
 * a seeded database. Most cases seed sections and patients through the fixture, set name, number,
 * section, status and period, refresh, and compare the sorted serial numbers that Listed returns.
 * Others cover the statement as traced on its way to the database, column titles and widths, age
 * units, the status label and buttons, the section combo's fill and failure, a broken patient
 * source, the count of earlier in-hospital patients, and opening a chart by double-click.
 */
#include "PatientListFixture.h"

#include "db/PatientListQuery.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace kelvaro
{
namespace
{

// The nonzero seconds let the date column show that it formats to the second.
const QDateTime March7(QDate(2015, 3, 7), QTime(8, 5, 9));
const QString InHospital = QStringLiteral("在院");
const QString Discharged = QStringLiteral("出院");
const QString All = QStringLiteral("全部");

// Both text filters are empty, with every section, in-hospital status and the whole of March 2015.
PatientListFilter MarchFilter()
{
    return {{}, {}, All, InHospital, QDate(2015, 3, 1), QDate(2015, 3, 31)};
}

TEST(PatientListStatement, FiltersAreAppendedInTheirOrderWithTypedTextsQuoted)
{
    const Dialect server = DialectFor(Engine::SQLServer);
    const Dialect local = DialectFor(Engine::SQLite);
    // The expected texts keep two spaces after "between" for admission and one for discharge, so
    // spacing is part of what is compared.
    const QString period = QStringLiteral("'2015-03-01 00:00:00' and '2015-03-31 23:59:59'");
    const QString admitted = " and InHospitalDate between  " + period + " and CurrentStatus=1";
    // The server dialect reads ViewInPatientInfo, while the local dialect reads tblInPatientInfo
    // directly.
    const QString select = QStringLiteral("select * from ViewInPatientInfo where 1=1");

    struct Case {
        PatientListFilter filter;
        Dialect dialect;
        QString statement;
    };
    // The name is matched with '=' and its quote is doubled (O''Brien). The number goes in with
    // like, and its '%' is kept as a wildcard. The section becomes an equality clause, placed
    // before the period.
    PatientListFilter named = MarchFilter();
    named.Name = QStringLiteral("O'Brien");
    named.SerialNumber = QStringLiteral("12%");
    named.Section = QStringLiteral("内科");
    // Discharged status switches the period to OutHospitalDate and the status test to
    // CurrentStatus=2.
    PatientListFilter out = MarchFilter();
    out.Status = Discharged;
    const Case cases[] = {
        {MarchFilter(), server, select + admitted},
        {MarchFilter(), local,
         "select * from tblInPatientInfo where 1=1 and InHospitalDate between  #2015-03-01 "
         "00::00::00# and #2015-03-31 23::59::59# and CurrentStatus=1"},
        {named, server,
         select + " and Name='O''Brien' and SerialNumber like '12%' and InHospitalSection='内科'" +
             admitted},
        {out, server, select + " and OutHospitalDate between " + period + " and CurrentStatus=2"},
    };
    // Each statement is compared as a whole string, so any change in clause order or spacing fails
    // the case.
    for (const Case& c : cases)
        EXPECT_EQ(PatientListStatement(c.filter, c.dialect), c.statement);
}

using PatientListTest = test::PatientListFixture;

TEST_P(PatientListTest, TheExampleStatementReachesTheDatabaseAsWritten)
{
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.sql"));
    // Set just before the refresh and unset right after it, so only this refresh is traced.
    qputenv("KELVARO_SQL_TRACE", trace.toLocal8Bit());
    // A section named 全部 is added and chosen. As the statement cases show, choosing it adds no
    // section clause, so every section is listed.
    AddSections({All});
    ChooseSection(All);
    Find<QToolButton>("BtnRefreshPatientList")->click();
    qunsetenv("KELVARO_SQL_TRACE");

    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Empty lines are dropped, and the list query is expected to be the last statement traced.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.back(),
              GetParam() == Engine::SQLite
                  ? QStringLiteral("select * from tblInPatientInfo where 1=1 and InHospitalDate "
                                   "between  #2015-03-01 00:00:00# and #2015-03-31 23:59:59# and "
                                   "CurrentStatus=1")
                  : QStringLiteral("select * from ViewInPatientInfo where 1=1 and InHospitalDate "
                                   "between  '2015-03-01 00:00:00' and '2015-03-31 23:59:59' and "
                                   "CurrentStatus=1"));
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_P(PatientListTest, ShowsItsColumnsInOrderWithTheirWidthsAndHidesTheKey)
{
    AddSections({All});
    AddPatient(QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("内科"), March7);
    ChooseSection(All);
    Find<QToolButton>("BtnRefreshPatientList")->click();

    const QTableView& view = *Find<QTableView>("PatientList");
    const QHeaderView& header = *view.horizontalHeader();
    QStringList titles;
    QList<int> widths;
    // The loop walks the header in visual order and skips hidden columns, so the key column
    // appears in neither list.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (view.isColumnHidden(column))
            continue;
        titles << view.model()->headerData(column, Qt::Horizontal).toString();
        widths << view.columnWidth(column);
    }
    EXPECT_EQ(titles, QStringList({"住院号", "姓名", "性别", "年龄", "科室", "床号", "入院日期",
                                   "出院日期"}));
    EXPECT_EQ(widths, QList<int>({120, 80, 60, 60, 130, 100, 140, 140}));
    // The first row's cell at visual position 6 must format as the full admission time, including
    // its seconds.
    const QModelIndex admitted = view.model()->index(0, header.logicalIndex(6));
    EXPECT_EQ(qobject_cast<QStyledItemDelegate*>(view.itemDelegate())
                  ->displayText(admitted.data(), QLocale()),
              QStringLiteral("2015-03-07 08:05:09"));
    // After the refresh the first row is current.
    EXPECT_EQ(view.currentIndex().row(), 0);
}

TEST_P(PatientListTest, FiltersNarrowTheList)
{
    AddSections({QStringLiteral("内科"), All, QStringLiteral("外科")});
    const QDateTime april(QDate(2015, 4, 2), QTime(9, 0));
    AddPatient(QStringLiteral("123"), QStringLiteral("张三"), QStringLiteral("内科"), March7);
    AddPatient(QStringLiteral("1234"), QStringLiteral("O'Brien"), QStringLiteral("外科"), March7);
    AddPatient(QStringLiteral("125"), QStringLiteral("赵六"), QStringLiteral("内科"), april);
    AddPatient(QStringLiteral("128"), QStringLiteral("张三丰"), QStringLiteral("外科"), March7);
    // 126 left on April 2, outside March, and 127 left at 23:59:59 on March 31. Together they test
    // both ends of the discharge period.
    AddPatient(QStringLiteral("126"), QStringLiteral("李四"), QStringLiteral("内科"), March7, 2,
               april);
    AddPatient(QStringLiteral("127"), QStringLiteral("王五"), QStringLiteral("外科"), March7, 2,
               QDateTime(QDate(2015, 3, 31), QTime(23, 59, 59)));

    struct Case {
        const char* name;
        const char* serialNumber;
        QString section;
        QString status;
        QDate begin, end;
        QStringList listed;
    };
    const QDate first(2015, 3, 1), last(2015, 3, 31);
    // Worked cases: the exact name 张三 lists 123 but not 张三丰 (128). The number 123 matches only
    // 123, while 123% also matches 1234. April lists 125 only, and a reversed period lists
    // nothing.
    const Case cases[] = {
        {"", "", All, InHospital, first, last, {"123", "1234", "128"}},
        {"", "", QStringLiteral("内科"), InHospital, first, last, {"123"}},
        {"张三", "", All, InHospital, first, last, {"123"}},
        {"O'Brien", "", All, InHospital, first, last, {"1234"}},
        {"", "123", All, InHospital, first, last, {"123"}},
        {"", "123%", All, InHospital, first, last, {"123", "1234"}},
        {"", "", All, InHospital, first.addMonths(1), last.addMonths(1), {"125"}},
        {"", "", All, Discharged, first, last, {"127"}},
        {"", "", All, Discharged, QDate(2015, 4, 2), QDate(2015, 4, 2), {"126"}},
        {"", "", All, InHospital, last, first, {}},
    };
    // Every widget is set in each case, so no filter carries over from the case before.
    for (const Case& c : cases) {
        Find<QLineEdit>("TxtName")->setText(QString::fromUtf8(c.name));
        Find<QLineEdit>("TxtSN")->setText(QString::fromUtf8(c.serialNumber));
        ChooseSection(c.section);
        Find<QComboBox>("CBoxStatus")->setCurrentText(c.status);
        SetPeriod(c.begin, c.end);
        Find<QToolButton>("BtnRefreshPatientList")->click();
        QStringList listed = Listed();
        // Sorted, because these cases check membership, not the grid's order.
        listed.sort();
        EXPECT_EQ(listed, c.listed)
            << c.name << '|' << c.serialNumber << '|' << c.section.toStdString() << '|'
            << c.status.toStdString() << '|' << c.begin.toString().toStdString();
    }
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

// Enter in either text filter lists what it names, as 刷新病人 would.
TEST_P(PatientListTest, EnterInTheNameOrNumberFilterAppliesIt)
{
    AddSections({All});
    AddPatient(QStringLiteral("123"), QStringLiteral("张三"), QStringLiteral("内科"), March7);
    AddPatient(QStringLiteral("1234"), QStringLiteral("O'Brien"), QStringLiteral("外科"), March7);
    ChooseSection(All);
    Find<QToolButton>("BtnRefreshPatientList")->click();
    const struct {
        QLineEdit* field;
        QString typed;
        QStringList listed;
    } cases[] = {
        {Find<QLineEdit>("TxtName"), QStringLiteral("O'Brien"), {"1234"}},
        {Find<QLineEdit>("TxtName"), QString(), {"123", "1234"}},
        {Find<QLineEdit>("TxtSN"), QStringLiteral("123"), {"123"}},
        {Find<QLineEdit>("TxtSN"), QString(), {"123", "1234"}},
    };
    // Cases run in order, and each one clears the field the previous case set before the other
    // field is typed into.
    for (const auto& [field, typed, listed] : cases) {
        field->setFocus();
        // Ctrl+A and Backspace clear the field by keys. An empty typed text then removes that
        // filter and both patients return.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        QStringList shown = Listed();
        shown.sort();
        EXPECT_EQ(shown, listed) << field->objectName().toStdString() << ' ' << typed.toStdString();
    }
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

// 8 months and 5 days must not read as years.
TEST_P(PatientListTest, AgesShowTheirUnit)
{
    // The unit is appended to the age. An empty age shows nothing even with a unit, and an empty
    // unit shows the bare number.
    const struct {
        const char* age;
        const char* unit;
        const char* shown;
    } cases[] = {{"8", "月", "8月"},
                 {"5", "天", "5天"},
                 {"45", "岁", "45岁"},
                 {"", "岁", ""},
                 {"3", "", "3"}};
    AddSections({All});
    ChooseSection(All);
    for (const auto& [age, unit, shown] : cases) {
        SCOPED_TRACE(shown);
        // The table is emptied on each round, so exactly one row is listed.
        ASSERT_TRUE(db().Exec(QStringLiteral("delete from tblInPatientInfo")));
        // A direct insert is used because AddPatient always writes age 40 in years.
        ASSERT_TRUE(
            db().Exec("insert into tblInPatientInfo(ContentID,SerialNumber,Name,Age,AgeUnit,"
                      "InHospitalSection,InHospitalDate,CurrentStatus) values('P1','1','张三','" +
                      QString::fromUtf8(age) + "','" + QString::fromUtf8(unit) + "','内科'," +
                      DateTimeLiteral(db().dialect(), March7) + ",1)"));
        QTest::mouseClick(Find<QToolButton>("BtnRefreshPatientList"), Qt::LeftButton);
        const QTableView& view = *Find<QTableView>("PatientList");
        ASSERT_EQ(view.model()->rowCount(), 1);
        const QModelIndex cell = view.model()->index(0, view.horizontalHeader()->logicalIndex(3));
        // The header is checked first, so the delegate tested is surely the age column's.
        ASSERT_EQ(view.model()->headerData(cell.column(), Qt::Horizontal).toString(),
                  QStringLiteral("年龄"));
        EXPECT_EQ(qobject_cast<QStyledItemDelegate*>(view.itemDelegateForIndex(cell))
                      ->displayText(cell.data(), QLocale()),
                  QString::fromUtf8(shown));
    }
}

TEST_P(PatientListTest, StatusSwitchesTheDateLabelAndTheDischargeButtons)
{
    AddSections({All});
    AddPatient(QStringLiteral("1001"), QStringLiteral("张三"), All, March7, 2, March7.addDays(3));
    ChooseSection(All);
    struct Step {
        int index;
        const char* label;
        bool discharge, undo;
        QStringList listed;
    };
    const Step steps[] = {
        {1, "出院日期", false, true, {"1001"}},
        {0, "入院日期", true, false, {}},
    };
    for (const Step& step : steps) {
        Find<QComboBox>("CBoxStatus")->setCurrentIndex(step.index);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // handler a user's choice would run.
        Q_EMIT Find<QComboBox>("CBoxStatus")->activated(step.index);
        EXPECT_EQ(Find<QLabel>("LbType")->text(), QString::fromUtf8(step.label));
        EXPECT_EQ(Find<QToolButton>("BtnOutHos")->isEnabled(), step.discharge);
        EXPECT_EQ(Find<QToolButton>("BtnOutHosReturn")->isEnabled(), step.undo);
        EXPECT_EQ(Listed(), step.listed);
    }
}

TEST_P(PatientListTest, SectionFilterListsSectionsInTheirOrderAndTheFirstIsChosen)
{
    Page().FillSectionFilter();
    // With no sections the combo stays empty and has no current text.
    EXPECT_EQ(Find<QComboBox>("CBoxSectionList")->count(), 0);
    EXPECT_EQ(Find<QComboBox>("CBoxSectionList")->currentText(), QString());

    AddSections({QStringLiteral("内科"), QStringLiteral("外科"), QStringLiteral("儿科")});
    Page().FillSectionFilter();
    QStringList items;
    for (int i = 0; i < Find<QComboBox>("CBoxSectionList")->count(); ++i)
        items << Find<QComboBox>("CBoxSectionList")->itemText(i);
    EXPECT_EQ(items, QStringList({"内科", "外科", "儿科"}));
    // Sections keep their insertion order, and the first one is chosen.
    EXPECT_EQ(Find<QComboBox>("CBoxSectionList")->currentText(), QStringLiteral("内科"));
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());

    // With the table dropped, refilling must report a database error with a reason after the
    // prefix and keep the three items already in the combo.
    ASSERT_TRUE(db().Exec(QStringLiteral("drop table tblSectionInfo")));
    Page().FillSectionFilter();
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(
        MessageBox::ShownTexts()[0].startsWith(QStringLiteral("访问数据库失败，错误原因：")));
    EXPECT_GT(MessageBox::ShownTexts()[0].size(),
              QStringLiteral("访问数据库失败，错误原因：").size());
    EXPECT_EQ(Find<QComboBox>("CBoxSectionList")->count(), 3);
}

TEST_P(PatientListTest, AFailedRefreshSaysSoAndLeavesTheGridEmpty)
{
    AddSections({All});
    AddPatient(QStringLiteral("1001"), QStringLiteral("张三"), All, March7);
    ChooseSection(All);
    Find<QToolButton>("BtnRefreshPatientList")->click();
    ASSERT_EQ(Listed(), QStringList{"1001"});

    // The source is broken only after a listing succeeded, so the empty grid afterwards is caused
    // by the failed refresh.
    BreakPatientSource();
    Find<QToolButton>("BtnRefreshPatientList")->click();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{"刷新病人列表失败，请重试!"});
    EXPECT_EQ(Listed(), QStringList());
}

// With 在院 chosen, the line under the list counts the section's patients in
// hospital that came before the period and so are not listed.
TEST_P(PatientListTest, TheLineUnderTheListCountsInHospitalPatientsBeforeThePeriod)
{
    // Worked cases: 内科 from March 1 counts A1 (February) and A2 (November), which makes 2. A3 is
    // discharged, and A5 falls inside the period and is listed. Choosing 全部 adds A4 of 外科, which
    // makes 3. 外科 from February 1 lists A4 itself, so the line is empty.
    AddSections({QStringLiteral("内科"), QStringLiteral("外科"), All});
    const QDateTime february(QDate(2015, 2, 1), QTime(9, 0));
    AddPatient(QStringLiteral("A1"), QStringLiteral("王一"), QStringLiteral("内科"), february);
    AddPatient(QStringLiteral("A2"), QStringLiteral("钱二"), QStringLiteral("内科"),
               QDateTime(QDate(2014, 11, 30), QTime(23, 0)));
    AddPatient(QStringLiteral("A3"), QStringLiteral("张三"), QStringLiteral("内科"), february, 2,
               february.addDays(9));
    AddPatient(QStringLiteral("A4"), QStringLiteral("李四"), QStringLiteral("外科"), february);
    AddPatient(QStringLiteral("A5"), QStringLiteral("赵五"), QStringLiteral("内科"), March7);
    struct Case {
        QString section;
        QDate begin;
        bool discharged;
        const char* says;
    };
    const Case cases[] = {
        {QStringLiteral("内科"), QDate(2015, 3, 1), false, "另有 2 位在院病人入院日期早于所选日期"},
        {All, QDate(2015, 3, 1), false, "另有 3 位在院病人入院日期早于所选日期"},
        {QStringLiteral("外科"), QDate(2015, 2, 1), false, ""},
        {QStringLiteral("内科"), QDate(2015, 3, 1), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section.toStdString() + " " + c.begin.toString().toStdString());
        ChooseSection(c.section);
        SetPeriod(c.begin, QDate(2015, 3, 31));
        auto* status = Find<QComboBox>("CBoxStatus");
        status->setFocus();
        // The arrow key on the focused combo is a user choice, so the status handler runs: Up
        // selects in-hospital (item 0) and Down selects discharged (item 1).
        QTest::keyClick(status, c.discharged ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(status->currentText(), c.discharged ? Discharged : InHospital);
        QTest::mouseClick(Find<QToolButton>("BtnRefreshPatientList"), Qt::LeftButton);
        EXPECT_EQ(Find<QLabel>("LbOutsideDates")->text(), QString::fromUtf8(c.says));
    }
}

// A double-click on a patient of the list opens his chart on the chart page.
TEST_P(PatientListTest, ADoubleClickOpensThePatientsChartOnTheChartPage)
{
    AddSections({QStringLiteral("内科")});
    AddPatient(QStringLiteral("A1"), QStringLiteral("王一"), QStringLiteral("内科"), March7);
    AddPatient(QStringLiteral("A2"), QStringLiteral("钱二"), QStringLiteral("内科"), March7);
    ChooseSection(QStringLiteral("内科"));
    QTest::mouseClick(Find<QToolButton>("BtnRefreshPatientList"), Qt::LeftButton);
    auto* list = Find<QTableView>("PatientList");
    ASSERT_EQ(Listed(), QStringList({"A1", "A2"}));
    // The column is found by its field name in the query record, independent of header order.
    const int nameColumn = static_cast<QSqlQueryModel*>(list->model())->record().indexOf("Name");
    const QRect cell = list->visualRect(list->model()->index(1, nameColumn));
    // The cell's centre is mapped from the viewport to the window, because the double-click is
    // sent to the window handle.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                       list->viewport()->mapTo(window.get(), cell.center()));
    EXPECT_EQ(Find<QTabWidget>("Pager")->currentWidget()->objectName(),
              QStringLiteral("ChartPage"));
    // The chart is for the second row, whose key AddPatient built as "ID" plus A2.
    EXPECT_EQ(window->session().ChartData->PatientID, QStringLiteral("IDA2"));
    EXPECT_EQ(window->session().ChartData->Name, QStringLiteral("钱二"));
}

INSTANTIATE_TEST_SUITE_P(Engines, PatientListTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
