#include "OpenChartFixture.h"
#include "db/PrivateServer.h"

#include "chart/DaySave.h"
#include "db/DatabaseWatch.h"
#include "db/PatientLifecycle.h"
#include "db/Patients.h"
#include "db/ServerProbe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace kelvaro
{
namespace
{

// What another workstation stores shows within this time.
constexpr int kWithinMs = 2000;
// The tests need not wait for the window's watch to look once a second.
constexpr int kLookMs = 50;

const QString FirstDay = QStringLiteral("2015-03-07");

// The window of nurse1 with the patient A1 on view, and the fixture's own
// connection standing in for another workstation, which stores through the
// same functions the program uses.
class LiveTest : public test::OpenChartFixture
{
protected:
    LiveTest() { patients.push_back({QStringLiteral("A2"), QStringLiteral("钱五")}); }

    void SetUp() override
    {
        OpenChartFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ChooseSection(QStringLiteral("内科"));
        QTest::mouseClick(Find<QToolButton>("BtnRefreshPatientList"), Qt::LeftButton);
        OpenChart(QStringLiteral("A1"));
        auto* watch = window->findChild<DatabaseWatch*>();
        ASSERT_NE(watch, nullptr);
        watch->SetLookInterval(kLookMs);
    }

    // A day saved on the other workstation by `who`, its first slot's
    // temperature `yb`.
    void SaveElsewhere(const QString& patientId, const QString& date, const QString& yb,
                       const QString& who = QStringLiteral("nurse2"))
    {
        _TemperatureData chart(&db());
        chart.PatientID = patientId;
        chart.SerialNumber = patientId.mid(2);
        chart.Operator = who;
        TemperatureData day;
        day.Date = date;
        day.YB[0] = yb;
        ASSERT_TRUE(SaveDay(db(), chart, day, who).stored);
    }
    void RegisterElsewhere(const QString& serialNumber, const QString& name)
    {
        const PatientRegistration patient{serialNumber, name,   "男", "40",
                                          "岁",         "内科", "1",  March7};
        ASSERT_TRUE(InsertPatient(db(), "ID" + serialNumber, patient));
    }

    TemperatureDataMap StoredDays()
    {
        _TemperatureData chart(&db());
        chart.PatientID = QStringLiteral("IDA1");
        chart.SerialNumber = QStringLiteral("A1");
        EXPECT_TRUE(chart.LoadChart());
        return chart.Days();
    }

    bool Shows(const QString& date) const
    {
        return window->session().ChartData->Days().count(date) > 0;
    }
    QString LiveStatus() const { return Find<QLabel>("StatusPanel2")->text(); }
    QString SelectedInList() const
    {
        const QModelIndex current = Find<QTableView>("PatientList")->currentIndex();
        return current.isValid() ? Listed().value(current.row()) : QString();
    }
    // On the patient page, as the nurse clicks the row.
    void ClickListRow(const QString& serialNumber)
    {
        Find<QTabWidget>("Pager")->setCurrentIndex(0);
        const int row = Listed().indexOf(serialNumber);
        ASSERT_GE(row, 0) << serialNumber.toStdString();
        QTableView* list = Find<QTableView>("PatientList");
        const auto* model = static_cast<const QSqlQueryModel*>(list->model());
        const QModelIndex index =
            model->index(row, model->record().indexOf(QStringLiteral("SerialNumber")));
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        ASSERT_EQ(SelectedInList(), serialNumber);
    }
};

TEST_P(LiveTest, TheChartOnViewFollowsAnotherWorkstationsSaveInTheWeekShown)
{
    Find<QSpinBox>("TxtWeek")->setValue(2);
    Find<QScrollArea>("ScrollBox")->verticalScrollBar()->setValue(120);
    const QImage before = Find<QLabel>("Image")->pixmap().toImage();

    SaveElsewhere(QStringLiteral("IDA1"), QStringLiteral("2015-03-15"), QStringLiteral("39.5"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shows(QStringLiteral("2015-03-15")); }, kWithinMs));

    EXPECT_EQ(Find<QSpinBox>("TxtWeek")->value(), 2);
    EXPECT_EQ(Find<QScrollArea>("ScrollBox")->verticalScrollBar()->value(), 120);
    EXPECT_NE(Find<QLabel>("Image")->pixmap().toImage(), before);
    EXPECT_TRUE(LiveStatus().contains(QStringLiteral("nurse2"))) << LiveStatus().toStdString();
    EXPECT_TRUE(LiveStatus().contains(QStringLiteral("保存"))) << LiveStatus().toStdString();
}

// Another patient's chart changes nothing on view: the page is not drawn
// again, the list and the tree are not made anew. A registration afterwards
// shows when the earlier save has been dealt with.
TEST_P(LiveTest, WhatDoesNotConcernTheViewLeavesItAlone)
{
    const qint64 page = Find<QLabel>("Image")->pixmap().cacheKey();
    const QAbstractItemModel* list = Find<QTableView>("PatientList")->model();
    const QTreeWidgetItem* root = Find<QTreeWidget>("PatientTreeView")->topLevelItem(0);

    SaveElsewhere(QStringLiteral("IDA2"), FirstDay, QStringLiteral("38.0"));
    RegisterElsewhere(QStringLiteral("A3"), QStringLiteral("孙三"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Listed().contains(QStringLiteral("A3")); }, kWithinMs));

    EXPECT_EQ(Find<QLabel>("Image")->pixmap().cacheKey(), page);
    EXPECT_TRUE(LiveStatus().isEmpty()) << LiveStatus().toStdString();
    EXPECT_NE(Find<QTableView>("PatientList")->model(), list);

    SaveElsewhere(QStringLiteral("IDA1"), FirstDay, QStringLiteral("38.0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shows(FirstDay); }, kWithinMs));
    const QAbstractItemModel* listAfter = Find<QTableView>("PatientList")->model();
    root = Find<QTreeWidget>("PatientTreeView")->topLevelItem(0);
    SaveElsewhere(QStringLiteral("IDA1"), QStringLiteral("2015-03-08"), QStringLiteral("38.1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shows(QStringLiteral("2015-03-08")); }, kWithinMs));
    EXPECT_EQ(Find<QTableView>("PatientList")->model(), listAfter);
    EXPECT_EQ(Find<QTreeWidget>("PatientTreeView")->topLevelItem(0), root);
}

// The nurse keeps her place on the page she looks at: the selected patient
// (followed by key as the rows move up), the scroll position and, in the
// tree, the collapsed branches. Each is scrolled so that the selected
// patient is out of sight, where fresh rows would scroll to him.
TEST_P(LiveTest, ListAndTreeFollowRegistrationsAndDeletionsKeepingTheNursesPlace)
{
    for (int i = 10; i < 90; ++i)
        AddPatient("B" + QString::number(i), "病人" + QString::number(i), "内科", March7);
    QTest::mouseClick(Find<QToolButton>("BtnRefreshPatientList"), Qt::LeftButton);
    QTest::mouseClick(Find<QToolButton>("BtnRefreshTree"), Qt::LeftButton);
    QTreeWidgetItem* discharged = Node({QStringLiteral("出院病人")});
    ASSERT_NE(discharged, nullptr);
    discharged->setExpanded(false);
    const QStringList selectedLeaf{QStringLiteral("在院病人"), QStringLiteral("内科"),
                                   QStringLiteral("病人30[B30]")};
    Select(selectedLeaf);
    ClickListRow(QStringLiteral("B30"));
    QScrollBar* listScroll = Find<QTableView>("PatientList")->verticalScrollBar();
    listScroll->setValue(listScroll->maximum());
    const int listAt = listScroll->value();
    ASSERT_FALSE(
        Find<QTableView>("PatientList")
            ->viewport()
            ->rect()
            .intersects(Find<QTableView>("PatientList")
                            ->visualRect(Find<QTableView>("PatientList")->currentIndex())));

    RegisterElsewhere(QStringLiteral("A3"), QStringLiteral("孙三"));
    ASSERT_TRUE(DeletePatient(db(), QStringLiteral("IDA2")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList listed = Listed();
            return listed.contains(QStringLiteral("A3")) && !listed.contains(QStringLiteral("A2"));
        },
        kWithinMs));
    EXPECT_EQ(SelectedInList(), QStringLiteral("B30"));
    EXPECT_EQ(listScroll->value(), listAt);

    Find<QTabWidget>("Pager")->setCurrentIndex(1);
    QScrollBar* treeScroll = Find<QTreeWidget>("PatientTreeView")->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return treeScroll->maximum() > 0; }));
    treeScroll->setValue(treeScroll->maximum());
    const int treeAt = treeScroll->value();
    ASSERT_FALSE(
        Find<QTreeWidget>("PatientTreeView")
            ->viewport()
            ->rect()
            .intersects(Find<QTreeWidget>("PatientTreeView")->visualItemRect(Node(selectedLeaf))));
    RegisterElsewhere(QStringLiteral("A4"), QStringLiteral("周四"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Node(
                {QStringLiteral("在院病人"), QStringLiteral("内科"), QStringLiteral("周四[A4]")});
        },
        kWithinMs));
    EXPECT_EQ(
        Node({QStringLiteral("在院病人"), QStringLiteral("内科"), QStringLiteral("钱五[A2]")}),
        nullptr);
    ASSERT_NE(Tree().SelectedPatient(), nullptr);
    EXPECT_EQ(Tree().SelectedPatient()->SerialNumber, QStringLiteral("B30"));
    EXPECT_EQ(treeScroll->value(), treeAt);
    EXPECT_FALSE(Node({QStringLiteral("出院病人")})->isExpanded());
    EXPECT_TRUE(Node({QStringLiteral("在院病人")})->isExpanded());
}

// A patient who left the list is no longer selected: an action must not
// fall on whoever came first.
TEST_P(LiveTest, WhenTheSelectedPatientIsDeletedElsewhereNobodyIsSelected)
{
    ClickListRow(QStringLiteral("A2"));
    ASSERT_TRUE(DeletePatient(db(), QStringLiteral("IDA2")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !Listed().contains(QStringLiteral("A2")); }, kWithinMs));
    EXPECT_TRUE(SelectedInList().isEmpty());
    MessageBox::ClearShown();
    QTest::mouseClick(Find<QToolButton>("BtnCheckAdvice"), Qt::LeftButton);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("请选择病人!")});
    EXPECT_EQ(modalDialogs, 0);
}

TEST_P(LiveTest, APatientDischargedElsewhereCannotBeEnteredAnyMore)
{
    ASSERT_TRUE(DischargePatient(db(), QStringLiteral("IDA1"), March7.addDays(1)));
    const QStringList moved{QStringLiteral("出院病人"), QStringLiteral("内科"),
                            QStringLiteral("王一[A1]")};
    ASSERT_TRUE(QTest::qWaitFor([&] { return Node(moved) != nullptr; }, kWithinMs));
    MessageBox::ClearShown();
    QTest::mouseClick(Find<QToolButton>("BtnInputData"), Qt::LeftButton);
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{QStringLiteral("出院病人的体温单信息不允许修改!")});
    EXPECT_EQ(modalDialogs, 0);
}

// This nurse's own discharge shows in the tree at once, not only after the
// next rebuild: the leaf must not keep the chart open to entry.
TEST_P(LiveTest, AnOwnDischargeShowsInTheTreeAtOnce)
{
    SetTreePeriod(QDate(2015, 3, 1), QDate::currentDate()); // the discharge is today
    ClickListRow(QStringLiteral("A1"));
    MessageBox::SetNextAnswers({true});
    QTest::mouseClick(Find<QToolButton>("BtnOutHos"), Qt::LeftButton);
    EXPECT_NE(
        Node({QStringLiteral("出院病人"), QStringLiteral("内科"), QStringLiteral("王一[A1]")}),
        nullptr);
    Find<QTabWidget>("Pager")->setCurrentIndex(1);
    MessageBox::ClearShown();
    QTest::mouseClick(Find<QToolButton>("BtnInputData"), Qt::LeftButton);
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{QStringLiteral("出院病人的体温单信息不允许修改!")});
}

// While the entry dialog is open the chart behind it follows, the dialog's
// fields stay as typed, and closing it does not bring back the chart as it
// was when the dialog opened.
TEST_P(LiveTest, AnOpenEntryDialogIsNotDisturbedAndDoesNotUndoWhatFollowed)
{
    const QString elsewhere = QStringLiteral("2015-03-08");
    onModal = [&](QDialog& dialog) {
        dialog.show();
        auto* yb = dialog.findChild<QLineEdit*>(QStringLiteral("TxtYB1"));
        QTest::keyClicks(yb, QStringLiteral("37.2"));
        SaveElsewhere(QStringLiteral("IDA1"), elsewhere, QStringLiteral("38.8"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(elsewhere); }, kWithinMs));
        EXPECT_EQ(yb->text(), QStringLiteral("37.2"));
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(Find<QToolButton>("BtnInputData"), Qt::LeftButton);
    ASSERT_EQ(modalDialogs, 1);
    EXPECT_TRUE(Shows(elsewhere));
    EXPECT_TRUE(LiveStatus().contains(QStringLiteral("nurse2")));

    // Once the chart on view is this nurse's own save, the status bar no
    // longer speaks of another's.
    onModal = [&](QDialog& dialog) {
        dialog.show();
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("TxtYB1")),
                         QStringLiteral("37.2"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnSave")),
                          Qt::LeftButton);
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(Find<QToolButton>("BtnInputData"), Qt::LeftButton);
    EXPECT_EQ(window->session().ChartData->Days().at(FirstDay).YB[0], QStringLiteral("37.2"));
    EXPECT_TRUE(LiveStatus().isEmpty()) << LiveStatus().toStdString();
}

// nurse2 saved the admission day before the dialog opened and again while
// nurse1 typed. Her 保存 finds it and asks; each answer does what it says.
TEST_P(LiveTest, ASameDayConflictIsAskedAndEachAnswerDoesWhatItSays)
{
    SaveElsewhere(QStringLiteral("IDA1"), FirstDay, QStringLiteral("36.5"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shows(FirstDay); }, kWithinMs));
    const struct {
        const char* answer;
        const char* storedAfter;   // the day's first temperature in the database
        const char* shownAfter;    // in the dialog
        int conflictsOnSecondSave; // clicking 保存 once more
    } cases[] = {
        {"BtnKeepMine", "37.2", "37.2", 0},
        {"BtnTakeStored", "39.0", "39.0", 0},
        {"BtnGoBack", "39.0", "37.2", 1},
    };
    for (const auto& [answer, storedAfter, shownAfter, conflictsAgain] : cases) {
        SCOPED_TRACE(answer);
        int conflicts = 0;
        QString who;
        QStringList difference;
        onModal = [&](QDialog& dialog) {
            if (dialog.objectName() == QLatin1String("F_SaveConflict")) {
                ++conflicts;
                who = dialog.findChild<QLabel*>(QStringLiteral("LbWho"))->text();
                const auto* grid =
                    dialog.findChild<QTableWidget*>(QStringLiteral("GridDifferences"));
                difference.clear();
                for (int column = 0; column < 3 && grid->rowCount() > 0; ++column)
                    difference << grid->item(0, column)->text();
                const char* button = conflicts == 1 ? answer : "BtnGoBack";
                QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)),
                                  Qt::LeftButton);
                return dialog.result();
            }
            dialog.show();
            auto* yb = dialog.findChild<QLineEdit*>(QStringLiteral("TxtYB1"));
            yb->clear();
            QTest::keyClicks(yb, QStringLiteral("37.2"));
            SaveElsewhere(QStringLiteral("IDA1"), FirstDay, QStringLiteral("39.0"));
            auto* save = dialog.findChild<QPushButton*>(QStringLiteral("BtnSave"));
            MessageBox::ClearShown();
            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_EQ(conflicts, 1);
            EXPECT_EQ(yb->text(), QString::fromLatin1(shownAfter));
            EXPECT_EQ(StoredDays().at(FirstDay).YB[0], QString::fromLatin1(storedAfter));
            EXPECT_EQ(MessageBox::ShownTexts().contains(QStringLiteral("保存成功!")),
                      QString::fromLatin1(answer) == QLatin1String("BtnKeepMine"));
            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_EQ(conflicts, 1 + conflictsAgain);
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(Find<QToolButton>("BtnInputData"), Qt::LeftButton);
        EXPECT_TRUE(who.contains(QStringLiteral("nurse2"))) << who.toStdString();
        EXPECT_EQ(difference, (QStringList{QStringLiteral("2点 腋表"), QStringLiteral("39.0"),
                                           QStringLiteral("37.2")}));
    }
}

// A lost server connection is said, and the window makes it anew by itself,
// without waiting for the nurse's next action, and says when.
TEST_P(LiveTest, ALostServerConnectionIsSaidAndMadeAnewByItself)
{
    if (GetParam() == Engine::SQLite)
        GTEST_SKIP() << "only a server connection can be lost";
    Rows rows;
    ASSERT_TRUE(
        window->session().DBConnect.Select(QStringLiteral("select pg_backend_pid() as pid"), rows));
    Rows ignored;
    ASSERT_TRUE(db().Select(QStringLiteral("select pg_terminate_backend(%1, 10000)")
                                .arg(rows.front().text(QStringLiteral("pid"))),
                            ignored));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return LiveStatus().contains(QStringLiteral("断开")); }, kWithinMs));

    ASSERT_TRUE(QTest::qWaitFor([&] { return LiveStatus().contains(QStringLiteral("恢复")); },
                                kWithinMs + ServerProbe::LongestPauseMs));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d")).match(LiveStatus()).hasMatch())
        << LiveStatus().toStdString();
    QTest::mouseClick(Find<QToolButton>("BtnRefresh"), Qt::LeftButton);
    SaveElsewhere(QStringLiteral("IDA1"), FirstDay, QStringLiteral("38.3"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(FirstDay); }, kWithinMs));
    EXPECT_EQ(modalDialogs, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, LiveTest, test::AllEngines(), test::EngineName);

// The window on a server of the test's own, which the test restarts.
class LiveRestartTest : public LiveTest
{
protected:
    void SetUp() override
    {
        ConnectionSettings shared;
        if (!test::TestServerSettings(shared))
            GTEST_SKIP() << "no PostgreSQL server";
        QString reason;
        ASSERT_TRUE(server.Start(test::PrivateServer::Kind::Single, &reason))
            << reason.toStdString();
        fresh.UseServer(server.settings());
        LiveTest::SetUp();
    }

    test::PrivateServer server;
};

// Nothing runs the window's events from the restart until after the save
// elsewhere, so the window cannot hear of that save: it shows it because it
// takes up the chart on view once it is connected again, by itself.
TEST_P(LiveRestartTest, AfterAServerRestartTheWindowReconnectsByItselfAndTakesUpTheChart)
{
    QString reason;
    ASSERT_TRUE(server.Restart(&reason)) << reason.toStdString();
    SaveElsewhere(QStringLiteral("IDA1"), FirstDay, QStringLiteral("38.6"));
    ASSERT_FALSE(Shows(FirstDay));

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return LiveStatus().contains(QStringLiteral("断开")); }, kWithinMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return LiveStatus().contains(QStringLiteral("恢复")); },
                                kWithinMs + ServerProbe::LongestPauseMs));
    EXPECT_TRUE(Shows(FirstDay));
    EXPECT_TRUE(LiveStatus().contains(QStringLiteral("nurse2"))) << LiveStatus().toStdString();

    SaveElsewhere(QStringLiteral("IDA1"), QStringLiteral("2015-03-08"), QStringLiteral("38.1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(QStringLiteral("2015-03-08")); }, kWithinMs));
    EXPECT_EQ(modalDialogs, 0);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Server, LiveRestartTest, testing::Values(Engine::PostgreSQL),
                         test::EngineName);

} // namespace
} // namespace kelvaro
