/*
 * Covers discharge, undo of discharge and deletion, each started from a button on the patient-list
 * page, once for every engine. SetUp gives two admitted patients, 1001 and 1002, and 1003, which
 * is added with status 2 and a March9 date. MessageBox answers are queued in advance with
 * SetNextAnswers. The shown texts and informative lines are then compared, and the results are
 * checked directly in the database with CurrentStatus, ChartRows and Backups. In ShowStatus, index
 * 0 lists patients in hospital and index 1 lists discharged ones; the discharge test below shows
 * this.
 */
#include "PatientListFixture.h"

#include "db/Maintenance.h"
#include "ward/WardService.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace kelvaro
{
namespace
{

const QDateTime March7(QDate(2015, 3, 7), QTime(8, 5, 9));
const QDateTime March9(QDate(2015, 3, 9), QTime(10, 0));
const QString DischargeQuestion = QStringLiteral("确认病人出院，出院后体温单将不能修改?");
const QString UndoQuestion = QStringLiteral("确认将病人出院回退?");
const QString DeleteQuestion =
    QStringLiteral("确认删除选择的病人，删除后病人数据将不能恢复，请确认?");

class LifecycleTest : public test::PatientListFixture
{
protected:
    void SetUp() override
    {
        PatientListFixture::SetUp();
        // If the base fixture skipped or failed, no sections or patients are added.
        if (IsSkipped() || HasFatalFailure())
            return;
        AddSections({QStringLiteral("全部")});
        Page().FillSectionFilter();
        AddPatient(QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("内科"), March7);
        AddPatient(QStringLiteral("1002"), QStringLiteral("李四"), QStringLiteral("内科"), March7);
        // With the arguments 2 and March9, 1003 starts with CurrentStatus 2, which the tests check
        // as discharged.
        AddPatient(QStringLiteral("1003"), QStringLiteral("王五"), QStringLiteral("内科"), March7,
                   2, March9);
    }

    // setCurrentIndex does not emit activated, so the signal is emitted by hand. The shown
    // messages are cleared afterwards, so later checks see only the action's own boxes.
    void ShowStatus(int index)
    {
        auto* status = Find<QComboBox>("CBoxStatus");
        status->setCurrentIndex(index);
        Q_EMIT status->activated(index);
        MessageBox::ClearShown();
    }

    // A failed ASSERT here returns only from this helper. The caller's test goes on, with the
    // failure recorded.
    void Select(const QString& serialNumber)
    {
        const int row = Listed().indexOf(serialNumber);
        ASSERT_GE(row, 0) << serialNumber.toStdString();
        Find<QTableView>("PatientList")->selectRow(row);
    }

    int CurrentStatus(const QString& serialNumber)
    {
        const Rows rows = Patient(serialNumber);
        // This returns -1 when the patient row is missing, which keeps "deleted" apart from any
        // real status.
        return rows.empty() ? -1 : rows[0].text(QStringLiteral("CurrentStatus")).toInt();
    }

    void AddChartRow(const QString& contentID)
    {
        // The content ID is spliced into the SQL, for example 'ID1002'. The body is a placeholder
        // '<x/>'.
        ASSERT_TRUE(db().Exec("insert into tblFebriloInfo(PatientID,BodyTempData) values('" +
                              contentID + "','<x/>')"));
    }

    int ChartRows(const QString& contentID)
    {
        Rows rows;
        EXPECT_TRUE(db().Select(
            "select count(*) as n from tblFebriloInfo where PatientID='" + contentID + "'", rows));
        return rows.empty() ? -1 : rows[0].text(QStringLiteral("n")).toInt();
    }

    QStringList Backups() const
    {
        // These are the backup files the deletion writes under the home's DBBak directory.
        return QDir(fresh.dir() + QStringLiteral("/DBBak")).entryList(QDir::Files);
    }
};

TEST_P(LifecycleTest, EveryActionWithAnEmptyListAsksForAPatientAndChangesNothing)
{
    // All patients were admitted in 2015, so a period in 2000 leaves the list empty.
    SetPeriod(QDate(2000, 1, 1), QDate(2000, 1, 2));
    Find<QToolButton>("BtnRefreshPatientList")->click();
    ASSERT_TRUE(Listed().isEmpty());
    for (QToolButton* button :
         {Find<QToolButton>("BtnOutHos"), Find<QToolButton>("BtnOutHosReturn"),
          Find<QToolButton>("BtnCalcPrice")}) {
        MessageBox::ClearShown();
        // A disabled QToolButton ignores click(), so each button is enabled first to reach its own
        // check for a selection.
        button->setEnabled(true);
        button->click();
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList{"请选择病人!"})
            << button->objectName().toStdString();
    }
    EXPECT_EQ(CurrentStatus(QStringLiteral("1001")), 1);
    EXPECT_EQ(CurrentStatus(QStringLiteral("1003")), 2);
    // No backup was taken, because no deletion went ahead.
    EXPECT_TRUE(Backups().isEmpty());
}

TEST_P(LifecycleTest, AnsweringNoChangesNothing)
{
    struct Case {
        int status;
        QString serialNumber;
        QToolButton* button;
        QString question;
    };
    const Case cases[] = {
        {0, QStringLiteral("1001"), Find<QToolButton>("BtnOutHos"), DischargeQuestion},
        {1, QStringLiteral("1003"), Find<QToolButton>("BtnOutHosReturn"), UndoQuestion},
        {0, QStringLiteral("1001"), Find<QToolButton>("BtnCalcPrice"), DeleteQuestion},
    };
    for (const Case& c : cases) {
        ShowStatus(c.status);
        Select(c.serialNumber);
        // A single "no" answer is queued for the one question each click asks.
        MessageBox::SetNextAnswers({false});
        c.button->click();
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList{c.question});
    }
    EXPECT_EQ(CurrentStatus(QStringLiteral("1001")), 1);
    EXPECT_EQ(CurrentStatus(QStringLiteral("1003")), 2);
    EXPECT_TRUE(Backups().isEmpty());
}

// Enter on the question keeps the patient as he is, and the question says
// whom it acts on: the patient selected, not the first one listed.
TEST_P(LifecycleTest, EachQuestionNamesThePatientAndDefaultsToNo)
{
    struct Case {
        int status;
        QString serialNumber;
        QToolButton* button;
        QString whom;
    };
    const Case cases[] = {
        {0, QStringLiteral("1002"), Find<QToolButton>("BtnOutHos"),
         QStringLiteral("姓名：李四　住院号：1002")},
        {1, QStringLiteral("1003"), Find<QToolButton>("BtnOutHosReturn"),
         QStringLiteral("姓名：王五　住院号：1003")},
        {0, QStringLiteral("1002"), Find<QToolButton>("BtnCalcPrice"),
         QStringLiteral("姓名：李四　住院号：1002")},
    };
    for (const Case& c : cases) {
        ShowStatus(c.status);
        Select(c.serialNumber);
        MessageBox::SetNextAnswers({false});
        // A real mouse click is used here, not click(), so the path goes through the same event
        // the nurse produces.
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_EQ(MessageBox::ShownBoxes().size(), 1u) << c.button->objectName().toStdString();
        // Default No means Enter on the question keeps the patient.
        EXPECT_EQ(MessageBox::ShownBoxes().front().byDefault, MessageBox::Default::No);
        // 1002 is chosen, not the first row 1001, so a text naming the wrong patient fails the
        // check. The gap before 住院号 is a full-width space.
        EXPECT_EQ(MessageBox::ShownBoxes().front().informative, c.whom);
    }
}

TEST_P(LifecycleTest, DischargeAndItsUndoingMoveThePatientBetweenTheLists)
{
    ShowStatus(0);
    Select(QStringLiteral("1002"));
    // One second is subtracted, so the check still holds if the stored moment loses its sub-second
    // part.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    MessageBox::SetNextAnswers({true});
    Find<QToolButton>("BtnOutHos")->click();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({DischargeQuestion, "办理病人出院成功!"}));
    EXPECT_EQ(Listed(), QStringList{"1001"});
    EXPECT_EQ(CurrentStatus(QStringLiteral("1002")), 2);
    const QDateTime discharged = Patient(QStringLiteral("1002"))[0].dateTime("OutHospitalDate");
    EXPECT_GE(discharged, before);
    EXPECT_LE(discharged, QDateTime::currentDateTime());

    // The period becomes today, so the discharged list shows 1002, discharged just now, and not
    // 1003, discharged in 2015.
    SetPeriod(QDate::currentDate(), QDate::currentDate());
    ShowStatus(1);
    EXPECT_EQ(Listed(), QStringList{"1002"});
    Select(QStringLiteral("1002"));
    MessageBox::SetNextAnswers({true});
    Find<QToolButton>("BtnOutHosReturn")->click();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({UndoQuestion, "病人出院回退成功!"}));
    EXPECT_EQ(Listed(), QStringList());
    EXPECT_EQ(CurrentStatus(QStringLiteral("1002")), 1);
    // Undoing clears the discharge moment to NULL, not just the status.
    EXPECT_TRUE(Patient(QStringLiteral("1002"))[0].isNull(QStringLiteral("OutHospitalDate")));
}

TEST_P(LifecycleTest, FailedStatusChangesSayWhyAndLeaveTheListAsItWas)
{
    struct Case {
        int status;
        QToolButton* button;
        QString question, failure;
    };
    const Case cases[] = {
        {0, Find<QToolButton>("BtnOutHos"), DischargeQuestion, "病人出院失败，请重试!"},
        {1, Find<QToolButton>("BtnOutHosReturn"), UndoQuestion, "病人出院回退失败，请重试!"},
    };
    for (const Case& c : cases) {
        ShowStatus(c.status);
        const QStringList listed = Listed();
        ASSERT_FALSE(listed.isEmpty());
        // With the table renamed, the status change's statements fail. It is renamed back before
        // any check, so Listed() and later queries work.
        ASSERT_TRUE(db().Exec(QStringLiteral("alter table tblInPatientInfo rename to tblAside")));
        MessageBox::SetNextAnswers({true});
        c.button->click();
        ASSERT_TRUE(db().Exec(QStringLiteral("alter table tblAside rename to tblInPatientInfo")));
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList({c.question, c.failure}));
        // The failure box carries a non-empty informative text with the reason.
        EXPECT_FALSE(MessageBox::ShownBoxes().back().informative.isEmpty());
        EXPECT_EQ(Listed(), listed);
    }
}

// Another workstation changed the patient after this list showed him: the
// action is refused with the reason, and his discharge moment stays.
TEST_P(LifecycleTest, AStatusChangedElsewhereMeanwhileIsRefusedWithTheReason)
{
    // This second service on the same database, as operator nurse2, changes the patient after it
    // is selected.
    WardService elsewhere(db(), QStringLiteral("nurse2"));
    struct Case {
        int status;
        QString serialNumber;
        std::function<bool()> meanwhile;
        QToolButton* button;
        QString question, failure, reason;
    };
    const Case cases[] = {
        {0, QStringLiteral("1001"),
         [&] { return elsewhere.Discharge(QStringLiteral("ID1001"), March9); },
         Find<QToolButton>("BtnOutHos"), DischargeQuestion, "病人出院失败，请重试!",
         "病人已经出院"},
        {1, QStringLiteral("1003"),
         [&] { return elsewhere.UndoDischarge(QStringLiteral("ID1003")); },
         Find<QToolButton>("BtnOutHosReturn"), UndoQuestion, "病人出院回退失败，请重试!",
         "病人没有出院，不能出院回退"},
    };
    for (const Case& c : cases) {
        ShowStatus(c.status);
        Select(c.serialNumber);
        // The change elsewhere happens after Select and before the click, so the list still shows
        // the old state.
        ASSERT_TRUE(c.meanwhile());
        MessageBox::SetNextAnswers({true});
        c.button->click();
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList({c.question, c.failure}));
        EXPECT_EQ(MessageBox::ShownBoxes().back().informative, c.reason);
    }
    // The refused discharge leaves 1001's discharge moment as March9, the value set elsewhere, and
    // not the time of the click.
    EXPECT_EQ(Patient(QStringLiteral("1001"))[0].dateTime("OutHospitalDate"), March9);
    EXPECT_EQ(CurrentStatus(QStringLiteral("1003")), 1);
}

TEST_P(LifecycleTest, TheDeletionQuestionNamesThePatientAndDefaultsToNo)
{
    ShowStatus(0);
    Select(QStringLiteral("1002"));
    MessageBox::SetNextAnswers({false});
    Find<QToolButton>("BtnCalcPrice")->click();
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1u);
    const MessageBox::Shown& asked = MessageBox::ShownBoxes().front();
    EXPECT_EQ(asked.text, DeleteQuestion);
    EXPECT_EQ(asked.byDefault, MessageBox::Default::No);
    EXPECT_TRUE(asked.informative.contains(QStringLiteral("1002")));
    EXPECT_TRUE(asked.informative.contains(QStringLiteral("李四")));
    EXPECT_EQ(Patient(QStringLiteral("1002")).size(), 1u);
}

TEST_P(LifecycleTest, DeletionBacksUpWithTheMarkerThenRemovesPatientAndChart)
{
    // Both patients get a chart row, so the check below can confirm that only 1002's row goes.
    AddChartRow(QStringLiteral("ID1002"));
    AddChartRow(QStringLiteral("ID1001"));
    ShowStatus(0);
    Select(QStringLiteral("1002"));
    MessageBox::SetNextAnswers({true});
    Find<QToolButton>("BtnCalcPrice")->click();

    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{DeleteQuestion});
    EXPECT_EQ(Listed(), QStringList{"1001"});
    EXPECT_TRUE(Patient(QStringLiteral("1002")).empty());
    EXPECT_EQ(ChartRows(QStringLiteral("ID1002")), 0);
    EXPECT_EQ(ChartRows(QStringLiteral("ID1001")), 1);
    // Other engines have no local file to copy, so no backup appears and no message is shown.
    if (GetParam() != Engine::SQLite) {
        EXPECT_TRUE(Backups().isEmpty()); // no local file to copy: silent
        return;
    }
    const QStringList backups = Backups();
    ASSERT_EQ(backups.size(), 1);
    // The name is QMDB, fourteen digits, the marker [删除备份] and the .bak extension.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^QMDB\\d{14}\\[删除备份\\]\\.bak$"))
                    .match(backups[0])
                    .hasMatch())
        << backups[0].toStdString();
    ConnectionSettings copy;
    copy.file = fresh.dir() + QStringLiteral("/DBBak/") + backups[0];
    Database backup;
    // The backup file is opened as a database of its own.
    ASSERT_TRUE(backup.Open(copy));
    Rows rows;
    ASSERT_TRUE(backup.Select(
        QStringLiteral("select Name from tblInPatientInfo where ContentID='ID1002'"), rows));
    // 1002's row is still found in the copy, so the copy was taken before the deletion.
    EXPECT_EQ(rows.size(), 1u); // taken before the deletion
}

TEST_P(LifecycleTest, DeletingAPatientWithoutChartSucceeds)
{
    ShowStatus(0);
    // 1001 has no chart row in this test, so the chart deletion has nothing to remove and must
    // still succeed.
    Select(QStringLiteral("1001"));
    MessageBox::SetNextAnswers({true});
    Find<QToolButton>("BtnCalcPrice")->click();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{DeleteQuestion});
    EXPECT_TRUE(Patient(QStringLiteral("1001")).empty());
}

TEST_P(LifecycleTest, AFailedChartDeletionKeepsThePatient)
{
    ShowStatus(0);
    Select(QStringLiteral("1001"));
    // With the chart table dropped, deleting the chart fails.
    ASSERT_TRUE(db().Exec(QStringLiteral("drop table tblFebriloInfo")));
    MessageBox::SetNextAnswers({true});
    Find<QToolButton>("BtnCalcPrice")->click();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({DeleteQuestion, "删除病人失败，请重试!"}));
    EXPECT_EQ(Patient(QStringLiteral("1001")).size(), 1u);
    // The list still shows both admitted patients after the failure.
    EXPECT_EQ(Listed(), QStringList({"1001", "1002"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, LifecycleTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
