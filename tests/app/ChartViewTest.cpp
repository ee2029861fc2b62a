/*
 * Tests the chart page of the main window: opening a patient from the tree, the week box, refresh,
 * offset preview, an unreadable header and the mouse wheel. The fixture adds A2, admitted a day
 * after March7. Expected draws the same week with DrawChartPage from a chart read on its own and
 * cuts it to the view. This makes a pixel comparison with the label's picture possible. Renaming a
 * patient in the database then shows whether the window read him again or drew only from the chart
 * it holds.
 */
#include "OpenChartFixture.h"

#include "render/DrawChartPage.h"
#include "ward/WardService.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace kelvaro
{
namespace
{

// The part of a drawn page the view shows; Expected cuts its drawing to it.
const QSize ShownPage(800, 1150);

// A window after start-up on its chart page, the tree built with two
// in-hospital patients.
class ChartView : public test::OpenChartFixture
{
protected:
    ChartView()
    {
        patients.push_back({QStringLiteral("A2"), QStringLiteral("钱五"), 1, March7.addDays(1)});
    }

    // The picture the view shows, or a null image.
    QImage Shown() const
    {
        // Both pictures are turned into RGB32, so the comparison is of pixels, not of formats.
        return Find<QLabel>("Image")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // What the chart renderer draws for the patient's week, cut to the view.
    QImage Expected(const QString& contentId, int week, int offset = 0)
    {
        _TemperatureData chart(&db());
        // Takes the window's chart title, so both drawings use the same title.
        chart.Title = window->session().ChartData->Title;
        EXPECT_TRUE(WardService(db(), QStringLiteral("nurse1")).OpenPatientChart(chart, contentId));
        QImage page;
        // Settings: start hour 2, the given offset, title offset 0, and offset preview only when
        // an offset is given.
        DrawChartPage(page, chart, week, {2, offset, 0, offset != 0});
        return page.copy(QRect(QPoint(), ShownPage)).convertToFormat(QImage::Format_RGB32);
    }

    void Rename(const QString& serialNumber, const QString& name)
    {
        ASSERT_TRUE(db().Exec("update tblInPatientInfo set Name='" + name +
                              "' where SerialNumber='" + serialNumber + "'"));
    }

    // The spin box's inner line edit, where typed keys go.
    QLineEdit* WeekText() const { return Find<QSpinBox>("TxtWeek")->findChild<QLineEdit*>(); }

    // A chart of 365 recorded days from the admission on, stored for the patient.
    void StoreYear(const QString& contentId)
    {
        _TemperatureData chart(&db());
        ASSERT_TRUE(WardService(db(), QStringLiteral("nurse1")).OpenPatientChart(chart, contentId));
        const QDate first = QDate::fromString(chart.InHospitalDate, QStringLiteral("yyyy-MM-dd"));
        for (int n = 0; n < 365; ++n) {
            const QString date = first.addDays(n).toString(QStringLiteral("yyyy-MM-dd"));
            TemperatureData& day = chart.EditDays()[date];
            day.Date = date;
            // Values are spread over six slots and varied, so different weeks draw differently.
            day.YB[n % 6] = QStringLiteral("37.%1").arg(n % 10);
            day.MB[n % 6] = QString::number(70 + n % 30);
        }
        ASSERT_TRUE(chart.SaveChart());
    }

    void LeaveWeek()
    {
        // Sends a focus-out as if Tab left the box; that is when the box turns a typed 0 into 1,
        // as checked below.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(Find<QSpinBox>("TxtWeek"), &leave);
    }
};

TEST_P(ChartView, DoubleClickOnAPatientLoadsHimAndDrawsWeekOne)
{
    Open({"在院病人", "内科", "王一[A1]"});
    EXPECT_EQ(window->session().ChartData->PatientID, "IDA1");
    EXPECT_EQ(window->session().ChartData->Name, "王一");
    EXPECT_EQ(window->session().ChartData->InHospitalDate, "2015-03-07");
    EXPECT_EQ(window->session().PatientStatus, 1);
    EXPECT_EQ(Find<QSpinBox>("TxtWeek")->value(), 1);
    const QImage shown = Shown();
    EXPECT_EQ(shown.size(), ShownPage);
    EXPECT_EQ(shown, Expected("IDA1", 1));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList());

    // Another patient while week 3 is shown: week 1 of the new one.
    Find<QSpinBox>("TxtWeek")->setValue(3);
    EXPECT_EQ(Shown(), Expected("IDA1", 3));
    Open({"在院病人", "内科", "钱五[A2]"});
    EXPECT_EQ(Find<QSpinBox>("TxtWeek")->value(), 1);
    EXPECT_EQ(window->session().ChartData->Name, "钱五");
    EXPECT_EQ(Shown(), Expected("IDA2", 1));
}

// The tree kept by the keyboard: Enter on a patient, nothing on a section.
TEST_P(ChartView, EnterOnAPatientOpensHisChartAsADoubleClickDoes)
{
    QTreeWidgetItem* section = Node({"在院病人", "内科"});
    ASSERT_NE(section, nullptr);
    // Clicks the section at its place in the window, which makes it the tree's current item.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, InWindow(section));
    QTreeWidget* tree = Find<QTreeWidget>("PatientTreeView");
    // Return on a section loads no chart.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_TRUE(window->session().ChartData->PatientID.isEmpty());
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(window->session().ChartData->Name, "王一");
    EXPECT_EQ(Shown(), Expected("IDA1", 1));
    QTest::keyClick(tree, Qt::Key_Down);
    // Keypad Enter works as Return does.
    QTest::keyClick(tree, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window->session().ChartData->Name, "钱五");
    EXPECT_EQ(Find<QSpinBox>("TxtWeek")->value(), 1);
}

TEST_P(ChartView, DoubleClickOnARootOrSectionDoesNothing)
{
    const QImage empty = Shown(); // the empty page start-up shows
    for (const QStringList& branch : {QStringList{"在院病人"}, QStringList{"出院病人", "内科"}}) {
        Open(branch);
        EXPECT_TRUE(window->session().ChartData->PatientID.isEmpty());
        EXPECT_EQ(Shown(), empty);
    }
}

// A week change draws the chart on view from what it holds; 刷新 reads the
// patient and his chart again.
TEST_P(ChartView, AWeekChangeDrawsWhatTheChartHoldsAndRefreshReloads)
{
    Open({"在院病人", "内科", "王一[A1]"});
    const QImage week2 = Expected("IDA1", 2);
    // Renamed in the database before the week change; the old name after it proves nothing was
    // read.
    Rename("A1", "王一一");
    Find<QSpinBox>("TxtWeek")->setValue(2);
    EXPECT_EQ(window->session().ChartData->Name, "王一");
    EXPECT_EQ(Shown(), week2);

    Rename("A1", "王壹");
    // Refresh reads the patient again and picks up the new name.
    Find<QToolButton>("BtnRefresh")->click();
    EXPECT_EQ(window->session().ChartData->Name, "王壹");
}

// Paging through a year-long chart reads nothing from the database: each
// typed week is drawn from the days the chart holds.
TEST_P(ChartView, TypingAWeekOfAYearLongChartReadsNothingFromTheDatabase)
{
    StoreYear("IDA1");
    Open({"在院病人", "内科", "王一[A1]"});
    ASSERT_EQ(window->session().ChartData->Days().size(), 365u);
    const QImage week30 = Expected("IDA1", 30);
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.sql"));
    // With this variable set, the SQL issued is written to the trace file, so its existence right
    // after typing means a read happened.
    qputenv("KELVARO_SQL_TRACE", trace.toLocal8Bit());
    WeekText()->selectAll();
    QTest::keyClicks(WeekText(), QStringLiteral("30"));
    // Taken before the refresh, whose reads create the file.
    const bool read = QFile::exists(trace);
    QTest::mouseClick(Find<QToolButton>("BtnRefresh"), Qt::LeftButton); // reads: the trace works
    qunsetenv("KELVARO_SQL_TRACE");

    EXPECT_FALSE(read);
    EXPECT_EQ(Find<QSpinBox>("TxtWeek")->value(), 30);
    EXPECT_EQ(Shown(), week30);
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The refresh's read shows that the trace is really written.
    EXPECT_TRUE(file.readAll().contains("select BodyTempData from tblFebriloInfo"));
}

// A stay of more than a hundred weeks: the week box reaches its last page,
// the page that printing all pages ends with.
TEST_P(ChartView, TheWeekBoxReachesTheLastPageOfALongStay)
{
    {
        _TemperatureData chart(&db());
        ASSERT_TRUE(WardService(db(), QStringLiteral("nurse1")).OpenPatientChart(chart, "IDA1"));
        const QString date = QStringLiteral("2017-06-11"); // day 828 of the stay: week 119
        chart.EditDays()[date].Date = date;
        chart.EditDays()[date].YB[0] = QStringLiteral("37.5");
        ASSERT_TRUE(chart.SaveChart());
    }
    Open({"在院病人", "内科", "王一[A1]"});
    // The page count must reach the week of that last day, 119.
    ASSERT_EQ(window->session().ChartData->PageCount(), 119);
    const QImage week119 = Expected("IDA1", 119);
    WeekText()->selectAll();
    QTest::keyClicks(WeekText(), QStringLiteral("119"));
    // Return commits the typed value.
    QTest::keyClick(WeekText(), Qt::Key_Return);
    EXPECT_EQ(Find<QSpinBox>("TxtWeek")->value(), 119);
    EXPECT_EQ(Shown(), week119);
}

TEST_P(ChartView, EmptyWeekDrawsNothingAndZeroBecomesWeekOneWhenLeft)
{
    Open({"在院病人", "内科", "王一[A1]"});
    const QImage week1 = Expected("IDA1", 1);
    Find<QSpinBox>("TxtWeek")->setValue(3);
    const QImage week3 = Shown();

    Rename("A1", "王一一");
    WeekText()->selectAll();
    // An empty box neither redraws nor reads, so the picture of week 3 stays.
    QTest::keyClick(WeekText(), Qt::Key_Backspace);
    EXPECT_EQ(window->session().ChartData->Name, "王一");
    EXPECT_EQ(Shown(), week3);

    // From week 3 and from week 1 alike, a 0 left behind becomes 1 and week 1 is drawn.
    for (const int shownWeek : {3, 1}) {
        Find<QSpinBox>("TxtWeek")->setValue(shownWeek);
        // A new name per round, to catch a read of the patient.
        Rename("A1", "王" + QString::number(shownWeek));
        WeekText()->setText("0");
        LeaveWeek();
        EXPECT_EQ(WeekText()->text(), "1") << shownWeek;
        EXPECT_EQ(window->session().ChartData->Name, "王一") << shownWeek; // drawn, not read again
        EXPECT_EQ(Shown(), week1) << shownWeek;
    }
}

TEST_P(ChartView, OffsetPreviewShiftsThePageRightOnTheNextDrawing)
{
    Open({"在院病人", "内科", "王一[A1]"});
    // Set in the session directly, without the parameter dialog.
    window->session().Offset = 40;
    Find<QCheckBox>("ChkOffsetPreView")->setChecked(true);
    // Checking the box does not redraw; only the next drawing, after refresh, is shifted.
    EXPECT_EQ(Shown(), Expected("IDA1", 1));
    QTest::mouseClick(Find<QToolButton>("BtnRefresh"), Qt::LeftButton);
    EXPECT_EQ(Shown(), Expected("IDA1", 1, 40));
}

TEST_P(ChartView, UnreadablePatientHeaderIsReportedAndTheDrawingGoesOn)
{
    // The patient's header cannot be read, so opening him must report this and still draw a
    // full-size page.
    BreakPatientSource();
    Open({"在院病人", "内科", "王一[A1]"});
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"获取病人基本信息失败!"}));
    EXPECT_EQ(Shown().size(), ShownPage);
}

TEST_P(ChartView, WheelMovesThePictureOneStepWithinTheRange)
{
    QScrollBar* bar = Find<QScrollArea>("ScrollBox")->verticalScrollBar();
    // A range of 0 to 20, so the cases reach both ends.
    bar->setRange(0, 20);
    const auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Find<QScrollArea>("ScrollBox")->viewport(), &event);
    };
    struct Case {
        int from, delta, to;
    };
    // One notch of 120 moves the bar 8 steps, down for a negative delta and up for a positive one,
    // kept within 0 to 20: 0→8, 16→20, 20→12, 5→0.
    for (const Case c : {Case{0, -120, 8}, Case{16, -120, 20}, Case{20, -120, 20},
                         Case{20, 120, 12}, Case{5, 120, 0}, Case{0, 120, 0}}) {
        bar->setValue(c.from);
        wheel(c.delta);
        EXPECT_EQ(bar->value(), c.to) << c.from << " " << c.delta;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ChartView, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
