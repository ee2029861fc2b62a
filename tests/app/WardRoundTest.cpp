/*
 * Tests the ward round dialog (F_WardRound) that F3 opens from the main window, running each test
 * once per database engine. SetUp admits six patients to one section, gives them beds, saves some
 * earlier readings as nurse2 and shortens the database watch's interval. Each test calls
 * OpenRound, which points the fixture's onModal hook at a lambda that drives the dialog by keys
 * and clicks; any other modal dialog goes to onConflict. The tests then reload each patient's
 * chart with Stored, or read history, audit and config rows, to check what the round wrote.
 * SetNextSaveAnswers and MessageBox answers are queued before the key that raises the question.
 */
#include "TreeFixture.h"

#include "chart/DaySave.h"
#include "chart/DueRules.h"
#include "common/ConfigStore.h"
#include "db/AuditQuery.h"
#include "db/ChartHistory.h"
#include "db/DatabaseWatch.h"
#include "db/DueParameters.h"
#include "forms/U_SaveConflict.h"
#include "forms/U_WardRound.h"
#include "model/EntryValues.h"
#include "support/AuditRecords.h"
#include "ui/SaveQuestion.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <iostream>

namespace kelvaro
{
namespace
{

// Interval in milliseconds given to the window's DatabaseWatch, so saves made by nurse2 during a
// test show in the grid well within kWithinMs.
constexpr int kLookMs = 50;
// Timeout in milliseconds for QTest::qWaitFor while waiting for the watch to refresh a row the
// nurse has not typed into.
constexpr int kWithinMs = 3000;

// The 14:00 round of six patients of 内科, with nurse1's window: the round's
// day is the chart day of now, its patients admitted before it.
class WardRoundTest : public test::TreeFixture
{
protected:
    // Beds are listed out of order and include "10" and "12", so the expected grid order 1, 2, 3,
    // 4, 10, 12 is numeric; sorted as strings, "10" would come before "2". P1 has daysAgo 0, so it
    // is admitted on the round's day and is due as 新入院.
    void SetUp() override
    {
        TreeFixture::SetUp();
        // A skipped engine or a failed base SetUp leaves no database to fill, so nothing more is
        // added.
        if (IsSkipped() || HasFatalFailure())
            return;
        AddSections({QStringLiteral("内科")});
        const std::tuple<const char*, const char*, const char*, int> patients[] = {
            {"P5", "赵五", "10", 10}, {"P1", "王一", "1", 0},  {"P3", "张三", "3", 10},
            {"P6", "孙六", "12", 10}, {"P2", "钱二", "2", 10}, {"P4", "李四", "4", 10},
        };
        for (const auto& [serial, name, bed, daysAgo] : patients) {
            AddPatient(serial, QString::fromUtf8(name), QStringLiteral("内科"),
                       QDateTime(day.addDays(-daysAgo), QTime(9, 0)));
            // Bed numbers are stored as text and set by SQL after AddPatient; a failed update ends
            // SetUp through ASSERT_TRUE.
            ASSERT_TRUE(db().Exec(QStringLiteral("update tblInPatientInfo set BedNo='%1' where "
                                                 "SerialNumber='%2'")
                                      .arg(bed, serial)));
        }
        SaveElsewhere("P2", day.addDays(-1), 3, "38.0"); // fever yesterday
        SaveElsewhere("P4", day, 0, "39.5");             // high fever this morning
        // Without the shorter interval, rows refreshed from other workstations might not appear
        // before kWithinMs runs out.
        window->findChild<DatabaseWatch*>()->SetLookInterval(kLookMs);
    }

    // A value saved by nurse2's workstation through the program's store.
    void SaveElsewhere(const QString& serial, const QDate& date, int slot, const QString& yb,
                       SlotTexts TemperatureData::*route = &TemperatureData::YB)
    {
        // Loads the patient's whole chart first, so that the day saved keeps every slot already
        // stored and changes only the one named by slot and route.
        _TemperatureData chart(&db());
        chart.PatientID = "ID" + serial;
        chart.SerialNumber = serial;
        chart.Operator = QStringLiteral("nurse2");
        chart.LoadChart();
        // An empty TemperatureData is used when the chart has no entry for that day yet.
        TemperatureData typed =
            chart.Days().count(Key(date)) ? chart.Days().at(Key(date)) : TemperatureData();
        typed.Date = Key(date);
        (typed.*route)[size_t(slot)] = yb;
        // Saved with nurse2 as the operator; the round's own saves are expected to carry nurse1.
        ASSERT_TRUE(SaveDay(db(), chart, typed, QStringLiteral("nurse2")).stored);
    }

    // Reloads the chart from the database on each call, so it shows only what was stored and
    // nothing still held in the dialog. It returns an empty TemperatureData when the round's day
    // has no entry.
    TemperatureData Stored(const QString& serial)
    {
        _TemperatureData chart(&db());
        chart.PatientID = "ID" + serial;
        chart.SerialNumber = serial;
        EXPECT_TRUE(chart.LoadChart());
        return chart.Days().count(Key(day)) ? chart.Days().at(Key(day)) : TemperatureData();
    }

    // The 14:00 values the keyboard round types for the patient of `row`.
    static void ExpectRoundTyped(const TemperatureData& stored, int row)
    {
        // Row 0 expects 37.0, 80 and 20; row 5 expects 37.5, 85 and 25, matching what the round
        // tests type for each row.
        EXPECT_EQ(stored.YB[3], QStringLiteral("37.%1").arg(row));
        EXPECT_EQ(stored.MB[3], QStringLiteral("8%1").arg(row));
        EXPECT_EQ(stored.HX[3], QStringLiteral("2%1").arg(row));
    }

    // Chart days are keyed by ISO date text, for example 2024-03-05.
    static QString Key(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

    // F3 pressed where the focus is; `round` then works the dialog as the nurse does.
    void OpenRound(QWidget* where, const std::function<void(QDialog&)>& round)
    {
        // The main window must be active for F3 to reach it; in a later OpenRound the focus may
        // still belong to a dialog that has just closed.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        onModal = [this, round](QDialog& dialog) {
            // Only the ward round dialog is driven by round; a save-conflict or other modal dialog
            // goes to onConflict, and is rejected when no handler is set.
            if (dialog.objectName() != QLatin1String("F_WardRound"))
                return onConflict ? onConflict(dialog) : int(QDialog::Rejected);
            dialog.show();
            dialog.activateWindow();
            // The dialog's window counts as active while its parent still has
            // the focus; its shortcuts need it to have the focus itself.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
            round(dialog);
            // The modal call gets whatever result round left on the dialog, whether it was
            // accepted, rejected or is still open.
            return dialog.result();
        };
        Press(where, Qt::Key_F3);
    }

    // Keys to whatever has the focus in `where`, one right after the other, as
    // a fast typist sends them: nothing else happens in between.
    void Press(QWidget* where, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // When no child has the focus, the key goes to the widget itself.
        QWidget* focus = where->focusWidget() ? where->focusWidget() : where;
        QTest::keyClick(focus, key, modifiers);
        ++keystrokes;
    }
    // Each character is sent as one Latin-1 key and counted; words in Chinese are committed
    // through the input method instead, as the score test does.
    void Type(QDialog& dialog, const QString& text)
    {
        for (const QChar c : text) {
            QTest::keyClick(dialog.focusWidget(), c.toLatin1());
            ++keystrokes;
        }
    }
    // The slot chosen as the nurse does: the box, then the hour typed.
    void ChooseSlot(QDialog& dialog, const QString& hour)
    {
        // The hour's keys are not counted in keystrokes, which the counting tests reset after
        // choosing the slot.
        auto* slot = dialog.findChild<QComboBox*>(QStringLiteral("CBoxSlot"));
        slot->setFocus();
        QTest::keyClicks(slot, hour);
        // Stops the test when the typed hour matched no item, since every later cell would belong
        // to the wrong slot.
        ASSERT_EQ(slot->currentText(), hour);
    }
    static QTableView* Grid(QDialog& dialog)
    {
        return dialog.findChild<QTableView*>(QStringLiteral("GridWardRound"));
    }
    // Looks the column up by its header title so that tests do not depend on column order. When no
    // column has that title it returns a marker text, which fails the comparison and names the
    // title.
    static QString Cell(QDialog& dialog, int row, const QString& title)
    {
        const QAbstractItemModel* model = Grid(dialog)->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == title)
                return model->index(row, c).data().toString();
        }
        return QStringLiteral("<no column %1>").arg(title);
    }
    // The column's item of "显示列" switched.
    static void Choose(QDialog& dialog, const QString& column)
    {
        // Each action in BtnColumns' menu toggles one column; triggering it again would undo the
        // choice.
        auto* chooser = dialog.findChild<QToolButton*>(QStringLiteral("BtnColumns"));
        for (QAction* action : chooser->menu()->actions()) {
            if (action->text() == column)
                return action->trigger();
        }
        ADD_FAILURE() << "no column " << column.toStdString() << " to choose";
    }
    static QString Text(QDialog& dialog, const char* label)
    {
        return dialog.findChild<QLabel*>(QString::fromLatin1(label))->text();
    }

    // Member initialisers run before SetUp, so day is fixed before SetUp admits the patients
    // relative to it.
    const QDate day = SlotHolding(2, QDateTime::currentDateTime()).day;
    // Answers modal dialogs other than the round; a test sets it before opening the round.
    std::function<int(QDialog&)> onConflict;
    // Counts every key sent by Press and Type; tests that report it reset it to 1 for the F3 that
    // opened the dialog.
    int keystrokes = 0;
};

// Per row: four keys for 37.x, Return, two for 8x, two Returns, two for 2x and five Returns make
// 16; six rows, F3, Ctrl+S and Esc make 1 + 96 + 2 = 99 keystrokes, which is printed and not
// asserted.
TEST_P(WardRoundTest, TheRoundIsTypedWithTheKeyboardAloneAndLandsInEachChart)
{
    const QStringList beds = {"1", "2", "3", "4", "10", "12"};
    OpenRound(Find<QTreeWidget>("PatientTreeView"), [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("病区批量录入"));
        ChooseSlot(dialog, QStringLiteral("14")); // at 14:00 it opens there
        Grid(dialog)->setFocus();
        keystrokes = 1; // F3
        QStringList shownBeds, due;
        for (int row = 0; row < Grid(dialog)->model()->rowCount(); ++row) {
            shownBeds << Cell(dialog, row, QStringLiteral("床号"));
            // Column 3 is 应测; its tooltip gives the reason each patient is due, derived from
            // SetUp's admissions and nurse2's readings.
            due << Grid(dialog)->model()->index(row, 3).data(Qt::ToolTipRole).toString();
        }
        EXPECT_EQ(shownBeds, beds);
        EXPECT_EQ(due, (QStringList{"新入院", "发热", "常规", "高热", "常规", "常规"}));
        // Six are due and none have values in the 14:00 slot before typing.
        EXPECT_EQ(Text(dialog, "LbDue"), QStringLiteral("本时段应测 6 人，已录 0 人"));
        // 体温, 脉搏, 心率 left empty, 呼吸, then on to the next row's 体温.
        for (int row = 0; row < 6; ++row) {
            Type(dialog, QStringLiteral("37.%1").arg(row));
            Press(&dialog, Qt::Key_Return);
            Type(dialog, QStringLiteral("8%1").arg(row));
            Press(&dialog, Qt::Key_Return);
            Press(&dialog, Qt::Key_Return);
            Type(dialog, QStringLiteral("2%1").arg(row));
            // 物理降温, 血压, 血氧, 意识, the next row
            for (int next = 0; next < 5; ++next)
                Press(&dialog, Qt::Key_Return);
        }
        // Ctrl+S saves every typed row at once; LbSaved counts the patients stored.
        Press(&dialog, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Text(dialog, "LbSaved"), QStringLiteral("已保存 6 人"));
        EXPECT_EQ(Text(dialog, "LbDue"), QStringLiteral("本时段应测 6 人，已录 6 人"));
        Press(&dialog, Qt::Key_Escape); // nothing unsaved: no question
        EXPECT_FALSE(dialog.isVisible());
    });
    // No warning, conflict or score message was raised by these values.
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList());
    const QStringList serials = {"P1", "P2", "P3", "P4", "P5", "P6"};
    for (int row = 0; row < 6; ++row) {
        const TemperatureData stored = Stored(serials[row]);
        SCOPED_TRACE(serials[row].toStdString());
        ExpectRoundTyped(stored, row);
        // 心率 was left empty in the grid, so it stays empty in the chart.
        EXPECT_EQ(stored.XL[3], QString());
        ASSERT_FALSE(stored.OperationLog.empty());
        EXPECT_EQ(stored.OperationLog.back().Operator, QStringLiteral("nurse1"));
        // The other five patients had no entry for the round's day before, so the round creates
        // theirs.
        EXPECT_EQ(stored.OperationLog.back().Type, row == 3 ? "2" : "1"); // P4's day existed
    }
    EXPECT_EQ(Stored("P4").YB[0], QStringLiteral("39.5")); // the rest of the day kept
    ChartHistoryEntryVec history;
    // History is read for patient IDP4 over the round's day alone.
    ASSERT_TRUE(ReadChartHistory(db(), {{QStringLiteral("IDP4")}, Key(day), Key(day)}, history));
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front().Action, QStringLiteral("批量录入"));
    EXPECT_EQ(history.front().Operator, QStringLiteral("nurse1"));
    std::cout << "keystrokes of the six-patient round: " << keystrokes << "\n";
}

// Fills P1's day through the single-patient entry dialog and P3's day through the round with the
// same values, then requires the two stored days to be equal apart from their operation logs.
TEST_P(WardRoundTest, ADayTypedHereIsTheDayTheEntryDialogMakes)
{
    // P1 was admitted on the round's day: the entry dialog opens on it.
    Find<QTabWidget>("Pager")->setCurrentIndex(1);
    // The tree shows only patients within this period; P1, admitted on the round's day, has to
    // fall inside it.
    SetTreePeriod(day.addDays(-1), day.addDays(1));
    QTest::mouseClick(Find<QToolButton>("BtnRefreshTree"), Qt::LeftButton);
    QTreeWidgetItem* leaf =
        Node({QStringLiteral("在院病人"), QStringLiteral("内科"), QStringLiteral("王一[P1]")});
    ASSERT_NE(leaf, nullptr);
    DoubleClickNode(leaf);
    // The entry dialog saves through BtnSave and is then rejected; the values were already stored
    // by that click.
    onModal = [](QDialog& dialog) {
        dialog.show();
        const std::pair<const char*, const char*> typed[] = {
            {"TxtYB4", "36.8"}, {"TxtMB4", "72"},     {"TxtXL4", "74"},
            {"TxtHX4", "18"},   {"TxtWLJW4", "36.2"}, {"TxtXY2", "120/80"}};
        for (const auto& [name, text] : typed)
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QString::fromLatin1(name)), text);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnSave")),
                          Qt::LeftButton);
        return int(QDialog::Rejected);
    };
    // With P1's node double-clicked, this button opens the entry dialog for P1.
    QTest::mouseClick(Find<QToolButton>("BtnInputData"), Qt::LeftButton);
    // The same values for P3 in the round.
    ASSERT_TRUE(db().Exec("update tblInPatientInfo set InHospitalDate=(select InHospitalDate "
                          "from tblInPatientInfo where SerialNumber='P1') where "
                          "SerialNumber='P3'"));
    // P3 now has P1's admission date, so anything a day derives from admission matches between the
    // two charts.
    OpenRound(window.get(), [&](QDialog& dialog) {
        ChooseSlot(dialog, QStringLiteral("14"));
        Grid(dialog)->setFocus();
        // Row 2 is bed 3, P3; column 4 is 体温.
        Grid(dialog)->setCurrentIndex(Grid(dialog)->model()->index(2, 4)); // 张三's 体温
        // Tab moves to the next cell in the order the entry dialog's fields were filled.
        for (const char* value : {"36.8", "72", "74", "18", "36.2", "120/80"}) {
            Type(dialog, QString::fromLatin1(value));
            Press(&dialog, Qt::Key_Tab);
        }
        Press(&dialog, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Text(dialog, "LbSaved"), QStringLiteral("已保存 1 人"));
        dialog.reject();
    });
    TemperatureData fromDialog = Stored("P1"), fromRound = Stored("P3");
    ASSERT_EQ(fromDialog.OperationLog.size(), 1u);
    ASSERT_EQ(fromRound.OperationLog.size(), 1u);
    EXPECT_EQ(fromRound.OperationLog[0].Type, fromDialog.OperationLog[0].Type);
    // Operation logs differ in time and path, so only their Type is compared, and they are cleared
    // before the whole days are compared.
    fromDialog.OperationLog.clear();
    fromRound.OperationLog.clear();
    EXPECT_EQ(fromRound, fromDialog);
    // These fields were not typed in either path, so both saves must fill them the same way.
    EXPECT_EQ(fromRound.EventTime[5], QStringLiteral("22:00"));
    EXPECT_EQ(fromRound.HXJ[0], QStringLiteral("FALSE"));
}

// P1's row stores while P2's, changed by nurse2 after the round loaded it, is refused; the nurse
// keeps her value on screen and the other save stays.
TEST_P(WardRoundTest, ADayChangedElsewhereAsksForThatPatientWhileTheOthersSave)
{
    onConflict = [](QDialog& question) {
        EXPECT_EQ(question.objectName(), QStringLiteral("F_SaveConflict"));
        // GoBack returns to the round without overwriting nurse2's value.
        return int(TF_SaveConflict::GoBack);
    };
    OpenRound(window.get(), [&](QDialog& dialog) {
        ChooseSlot(dialog, QStringLiteral("14"));
        Grid(dialog)->setFocus();
        Type(dialog, QStringLiteral("37.1")); // 王一
        Press(&dialog, Qt::Key_Down);
        Type(dialog, QStringLiteral("37.2")); // 钱二, whose day nurse2 now changes
        Press(&dialog, Qt::Key_Return);
        // The save happens while the dialog is open, so the round still holds P2's day as it was
        // loaded.
        SaveElsewhere("P2", day, 3, "36.9");
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnSave")),
                          Qt::LeftButton);
        EXPECT_EQ(Text(dialog, "LbSaved"), QStringLiteral("已保存 1 人，1 人未保存"));
        EXPECT_EQ(Cell(dialog, 1, QStringLiteral("体温")), QStringLiteral("37.2")); // kept
        EXPECT_EQ(Grid(dialog)->model()->index(1, 0).data(Qt::ToolTipRole).toString(),
                  QStringLiteral("未保存：此日数据已被他人修改"));
        // The reject that follows asks about the unsaved row; No closes without another attempt to
        // store it.
        SetNextSaveAnswers({SaveAnswer::No});
        dialog.reject();
    });
    // P1's value was stored despite P2's conflict, and P2 keeps nurse2's 36.9 rather than the
    // round's 37.2.
    EXPECT_EQ(Stored("P1").YB[3], QStringLiteral("37.1"));
    EXPECT_EQ(Stored("P2").YB[3], QStringLiteral("36.9"));
}

TEST_P(WardRoundTest, EscAsksBeforeTypedValuesAreLost)
{
    // Cancel comes first because a Yes stores 38.4 into P1's chart, which every later case would
    // then read back.
    const struct {
        SaveAnswer answer;
        bool closes;
        const char* stored;
    } cases[] = {
        {SaveAnswer::Cancel, false, ""},
        {SaveAnswer::No, true, ""},
        {SaveAnswer::Yes, true, "38.4"},
    };
    // Each case opens a fresh round, and Stored is checked after that round has closed.
    for (const auto& c : cases) {
        OpenRound(window.get(), [&](QDialog& dialog) {
            ChooseSlot(dialog, QStringLiteral("14"));
            Grid(dialog)->setFocus();
            Type(dialog, QStringLiteral("38.4"));
            Press(&dialog, Qt::Key_Return);
            MessageBox::ClearShown();
            // The answer is queued after ClearShown so that only Esc's question is recorded.
            SetNextSaveAnswers({c.answer});
            Press(&dialog, Qt::Key_Escape);
            EXPECT_EQ(MessageBox::ShownTexts(),
                      QStringList{QStringLiteral("数据已修改，是否保存?")});
            EXPECT_EQ(!dialog.isVisible(), c.closes);
            // Cancel leaves the dialog open; No is queued so that closing it stores nothing.
            if (dialog.isVisible()) {
                SetNextSaveAnswers({SaveAnswer::No});
                dialog.reject();
            }
        });
        EXPECT_EQ(Stored("P1").YB[3], QString::fromUtf8(c.stored));
    }
}

// The first Ctrl+S is refused and stores nothing, with the focus moved back to the first doubtful
// cell; the second is accepted and stores both values exactly as typed.
TEST_P(WardRoundTest, ADoubtfulValueIsMarkedAtOnceAndAskedAboutOnce)
{
    OpenRound(window.get(), [&](QDialog& dialog) {
        ChooseSlot(dialog, QStringLiteral("14"));
        QTableView* grid = Grid(dialog);
        grid->setFocus();
        // 375 is outside the drawable range of 34.0 to 42.0, so the cell is marked on commit,
        // before any save.
        Type(dialog, QStringLiteral("375")); // 王一's 体温
        Press(&dialog, Qt::Key_Return);
        const QModelIndex temperature = grid->model()->index(0, 4);
        EXPECT_EQ(temperature.data(Qt::ToolTipRole).toString(),
                  QStringLiteral("不在34.0～42.0℃之间，体温单上不绘制"));
        EXPECT_EQ(temperature.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(170, 0, 0));
        Type(dialog, QStringLiteral("72")); // 脉搏, plausible
        Press(&dialog, Qt::Key_Return);
        EXPECT_FALSE(grid->model()->index(0, 6).data(Qt::ToolTipRole).isValid());
        // After 体温 and 脉搏 the focus is on 心率 of row 0; Down keeps the column, so 300 goes into
        // 钱二's 心率.
        Press(&dialog, Qt::Key_Down);
        Type(dialog, QStringLiteral("300")); // 钱二's 心率
        Press(&dialog, Qt::Key_Return);

        // false answers the warning as No, so this save stores nothing.
        MessageBox::SetNextAnswers({false});
        Press(&dialog, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(MessageBox::ShownBoxes().size(), 1u);
        const MessageBox::Shown question = MessageBox::ShownBoxes().front();
        EXPECT_EQ(question.text,
                  QStringLiteral("以下数值无法在体温单上绘制或超出常见范围，仍要保存吗?"));
        // The question defaults to No, so pressing Enter on it does not save doubtful values.
        EXPECT_EQ(question.byDefault, MessageBox::Default::No);
        EXPECT_EQ(
            question.informative,
            QStringLiteral("1床 王一 14点 腋表：375（不在34.0～42.0℃之间，体温单上不绘制）\n"
                           "2床 钱二 14点 心率：300（不在20～180次/分之间，体温单上不绘制）"));
        EXPECT_EQ(grid->currentIndex(), temperature);
        // Checked while the dialog is still open: the refused save left the chart untouched.
        EXPECT_EQ(Stored("P1").YB[3], QString());

        // true accepts the warning, so both rows are stored.
        MessageBox::SetNextAnswers({true});
        Press(&dialog, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Text(dialog, "LbSaved"), QStringLiteral("已保存 2 人"));
        Press(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    // The value is not rescaled to 37.5; the chart keeps the digits typed.
    EXPECT_EQ(Stored("P1").YB[3], QStringLiteral("375")); // as typed
    EXPECT_EQ(Stored("P2").XL[3], QStringLiteral("300"));
}

// A row the nurse typed into keeps her value, while rows she has not touched take nurse2's saves
// through the database watch.
TEST_P(WardRoundTest, OtherWorkstationsSavesShowInRowsNotTypedInto)
{
    OpenRound(window.get(), [&](QDialog& dialog) {
        ChooseSlot(dialog, QStringLiteral("14"));
        Grid(dialog)->setFocus();
        Type(dialog, QStringLiteral("37.7")); // 王一's row is the nurse's
        Press(&dialog, Qt::Key_Return);
        // Both saves land in the 14:00 slot of the round's day while the dialog is open.
        SaveElsewhere("P1", day, 3, "36.1");
        SaveElsewhere("P3", day, 3, "36.3");
        // Waits for P3's row (bed 3, row 2) to show nurse2's value, proving the watch refreshed
        // untouched rows.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Cell(dialog, 2, QStringLiteral("体温")) == QStringLiteral("36.3"); },
            kWithinMs));
        EXPECT_EQ(Cell(dialog, 0, QStringLiteral("体温")), QStringLiteral("37.7"));
        // The nurse's row counts what she sees: her own value, not yet stored.
        EXPECT_EQ(Text(dialog, "LbDue"), QStringLiteral("本时段应测 6 人，已录 1 人"));
        // P1's typed value is unsaved, so closing asks; No leaves nurse2's 36.1 stored.
        SetNextSaveAnswers({SaveAnswer::No});
        dialog.reject();
    });
}

// With 脉搏 not editable, Enter skips its column. The 体重 column chosen in the first opening is shown
// again in the second, and 入量 stays hidden in both.
TEST_P(WardRoundTest, LockedItemsAreSkippedAndTheShownColumnsAreRemembered)
{
    // PostgreSQL takes a boolean literal, the other engines 0.
    ASSERT_TRUE(db().Exec("update tblOptionConfig set AllowEdit=" +
                          QString(GetParam() == Engine::PostgreSQL ? "false" : "0") +
                          " where ItemName='脉搏'"));
    // The second opening must read back the column choice the first one saved.
    for (int opening = 0; opening < 2; ++opening) {
        OpenRound(window.get(), [&](QDialog& dialog) {
            QTableView* grid = Grid(dialog);
            const auto title = [&](int column) {
                return grid->model()->headerData(column, Qt::Horizontal).toString();
            };
            // No slot is chosen here; the dialog opens with the focus on 体温.
            EXPECT_EQ(title(grid->currentIndex().column()), QStringLiteral("体温"));
            Press(&dialog, Qt::Key_Return);
            EXPECT_EQ(title(grid->currentIndex().column()), QStringLiteral("心率")); // 脉搏 locked
            Type(dialog, QStringLiteral("9"));
            // The first Esc only cancels the cell's edit and leaves the dialog open, as the check
            // after the next Esc shows.
            Press(&dialog, Qt::Key_Escape); // the cell's typing undone
            QStringList shown;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    shown << title(c);
            // Hidden at the first opening and shown at the second, after the first chose it.
            EXPECT_EQ(shown.contains(QStringLiteral("体重")), opening == 1);
            EXPECT_FALSE(shown.contains(QStringLiteral("入量")));
            // The choice is made once; choosing again in the second opening would hide the column.
            if (opening == 0)
                Choose(dialog, QStringLiteral("体重"));
            // Nothing unsaved remains, so Esc closes without a question.
            Press(&dialog, Qt::Key_Escape);
            EXPECT_FALSE(dialog.isVisible());
        });
    }
    // The shown optional columns are stored in the workstation's config as a list of titles.
    EXPECT_EQ(ReadConfig(QStringLiteral("BaseConfig"), QStringLiteral("WardRoundColumns")),
              QStringLiteral("体重"));
}

// A ward that takes no 心率, 物理降温 or 血压 hides them under "显示列":
// Enter passes from 呼吸 over 血氧 and 意识 to the next patient's 体温. The
// choice is the workstation's and holds at the next opening.
TEST_P(WardRoundTest, HiddenSlotColumnsCostNoEnterAndStayHidden)
{
    // These three are hidden in the first opening and must stay hidden in the second.
    const QStringList hidden = {"心率", "物理降温", "血压"};
    // Nothing is typed, so Esc closes with no question after the column choices.
    OpenRound(window.get(), [&](QDialog& dialog) {
        for (const QString& column : hidden)
            Choose(dialog, column);
        Press(&dialog, Qt::Key_Escape);
    });
    // Hidden columns are stored comma-separated in the order they were chosen.
    EXPECT_EQ(ReadConfig(QStringLiteral("BaseConfig"), QStringLiteral("WardRoundHiddenColumns")),
              hidden.join(u','));
    OpenRound(Find<QTreeWidget>("PatientTreeView"), [&](QDialog& dialog) {
        ChooseSlot(dialog, QStringLiteral("14"));
        Grid(dialog)->setFocus();
        // ChooseSlot's keys are not counted; the count starts with the F3.
        keystrokes = 1; // F3
        QStringList shown;
        for (int c = 0; c < Grid(dialog)->model()->columnCount(); ++c) {
            if (!Grid(dialog)->isColumnHidden(c))
                shown << Grid(dialog)->model()->headerData(c, Qt::Horizontal).toString();
        }
        EXPECT_EQ(shown, (QStringList{"床号", "姓名", "住院号", "应测", "体温", "测量方式", "脉搏",
                                      "呼吸", "呼吸机", "血氧", "意识", "评分"}));
        // Per patient: four keys for 37.x, Return, two for 8x, Return, two for 2x, and three
        // Returns make 13; with F3, Ctrl+S and Esc the total is 1 + 78 + 2 = 81.
        for (int row = 0; row < 6; ++row) {
            Type(dialog, QStringLiteral("37.%1").arg(row));
            Press(&dialog, Qt::Key_Return);
            Type(dialog, QStringLiteral("8%1").arg(row));
            Press(&dialog, Qt::Key_Return);
            Type(dialog, QStringLiteral("2%1").arg(row));
            Press(&dialog, Qt::Key_Return);
            Press(&dialog, Qt::Key_Return); // 血氧 left empty
            Press(&dialog, Qt::Key_Return); // 意识 left empty: the next patient's 体温
        }
        Press(&dialog, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Text(dialog, "LbSaved"), QStringLiteral("已保存 6 人"));
        Press(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        // F3, 13 keys a patient, Ctrl+S and Esc.
        EXPECT_EQ(keystrokes, 1 + 6 * 13 + 2);
        std::cout << "keystrokes of the six-patient round without 心率, 物理降温 and 血压: "
                  << keystrokes << "\n";
    });
    const QStringList serials = {"P1", "P2", "P3", "P4", "P5", "P6"};
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(serials[row].toStdString());
        ExpectRoundTyped(Stored(serials[row]), row);
    }
}

// A slot without a reading starts with the route of the patient's last
// temperature (an infant measured rectally all along stays so), else with
// "默认测温方式"; the value typed goes into that route.
TEST_P(WardRoundTest, ANewSlotTakesTheRouteOfTheLastTemperature)
{
    // P3's only reading is by the GB route two days ago.
    SaveElsewhere("P3", day.addDays(-2), 5, "37.1", &TemperatureData::GB);
    SaveElsewhere("P5", day.addDays(-1), 2, "36.8", &TemperatureData::KB);
    // P5 has two readings yesterday; slot 4 comes later in the day than slot 2, so GB is its last
    // route.
    SaveElsewhere("P5", day.addDays(-1), 4, "36.9", &TemperatureData::GB); // the last one
    DueParameters parameters;
    ASSERT_TRUE(ReadDueParameters(db(), parameters));
    // Patients without any earlier temperature start with this route; here P1 and P6.
    parameters.DefaultRoute = QStringLiteral("口表");
    ASSERT_TRUE(WriteDueParameters(db(), parameters));
    OpenRound(window.get(), [&](QDialog& dialog) {
        ChooseSlot(dialog, QStringLiteral("14"));
        QStringList routes;
        for (int row = 0; row < 6; ++row)
            routes << Cell(dialog, row, QStringLiteral("测量方式"));
        // Beds 1, 2, 3, 4, 10, 12: P1 without a reading, P2 腋表 yesterday,
        // P3 肛表 two days ago, P4 腋表 this morning, P5 肛表 last, P6 none.
        EXPECT_EQ(routes, (QStringList{"口表", "腋表", "肛表", "腋表", "肛表", "口表"}));
        // Row 2 is P3; column 4 is 体温.
        Grid(dialog)->setFocus();
        Grid(dialog)->setCurrentIndex(Grid(dialog)->model()->index(2, 4));
        Type(dialog, QStringLiteral("37.4"));
        Press(&dialog, Qt::Key_Return);
        Press(&dialog, Qt::Key_S, Qt::ControlModifier);
        Press(&dialog, Qt::Key_Escape);
    });
    // The value goes into the route the slot started with, GB, and not into YB.
    EXPECT_EQ(Stored("P3").GB[3], QStringLiteral("37.4"));
    EXPECT_EQ(Stored("P3").YB[3], QString());
}

// A cell reached by Enter holding a value: typing replaces it.
TEST_P(WardRoundTest, TypingIntoACellReachedByEnterReplacesItsValue)
{
    // Gives P2's 14:00 体温 a stored value for the round to load.
    SaveElsewhere("P2", day, 3, "36.9");
    OpenRound(window.get(), [&](QDialog& dialog) {
        ChooseSlot(dialog, QStringLiteral("14"));
        QTableView* grid = Grid(dialog);
        grid->setFocus();
        // Column 14 is 意识, the last cell Enter visits in a row.
        grid->setCurrentIndex(grid->model()->index(0, 14)); // 意识 of bed 1
        // Enter from the row's last cell wraps to 体温 of the next row.
        Press(&dialog, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 4)); // 体温 of bed 2
        EXPECT_EQ(Cell(dialog, 1, QStringLiteral("体温")), QStringLiteral("36.9"));
        // Typing replaces the loaded 36.9; appending would leave 36.937.0.
        Type(dialog, QStringLiteral("37.0"));
        Press(&dialog, Qt::Key_Return);
        EXPECT_EQ(Cell(dialog, 1, QStringLiteral("体温")), QStringLiteral("37.0"));
        SetNextSaveAnswers({SaveAnswer::No});
        dialog.reject();
    });
}

// The 评分 column follows what is typed; a save that leaves a patient at
// 通知医生 names him in one message, and that it was shown is audited.
TEST_P(WardRoundTest, TheScoreFollowsTheTypedValuesAndCallsTheDoctor)
{
    OpenRound(window.get(), [&](QDialog& dialog) {
        ChooseSlot(dialog, QStringLiteral("14"));
        QTableView* grid = Grid(dialog);
        grid->setFocus();
        const auto score = [&] { return Cell(dialog, 0, QStringLiteral("评分")); };
        // With nothing typed, the score lists every missing input instead of a number.
        EXPECT_EQ(score(), QStringLiteral("缺 收缩压、心率、呼吸、体温、意识"));
        grid->setCurrentIndex(grid->model()->index(0, 4)); // 王一's 体温
        // Digits are typed as keys, words through the input method into the
        // cell's editor (F2), as a nurse's pinyin input sends them.
        const auto typeAndGo = [&](const QString& text, int enters = 1) {
            // A first character below 0x80 is typed as keys; anything else goes through the input
            // method.
            if (text.front().unicode() < 0x80) {
                Type(dialog, text);
            } else {
                // F2 opens the cell's editor so that the commit string has a widget to land in.
                Press(&dialog, Qt::Key_F2);
                QInputMethodEvent commit;
                commit.setCommitString(text);
                QCoreApplication::sendEvent(dialog.focusWidget(), &commit);
            }
            // Each Return commits the cell and moves on; a count of 2 skips the next cell empty.
            for (int i = 0; i < enters; ++i)
                Press(&dialog, Qt::Key_Return);
        };
        typeAndGo(QStringLiteral("36.8"));   // 体温
        typeAndGo(QStringLiteral("72"), 2);  // 脉搏, 心率 left empty
        typeAndGo(QStringLiteral("14"), 2);  // 呼吸, 物理降温 left empty
        typeAndGo(QStringLiteral("120/80")); // 血压
        typeAndGo(QStringLiteral("97"));     // 血氧
        // Only 意识 is missing; 心率 and 物理降温 were left empty without being listed as missing.
        EXPECT_EQ(score(), QStringLiteral("缺 意识"));
        typeAndGo(QStringLiteral("清醒")); // 意识
        EXPECT_EQ(score(), QStringLiteral("0 常规"));
        // Worse: fast breathing and a racing pulse.
        grid->setCurrentIndex(grid->model()->index(0, 8)); // 呼吸
        typeAndGo(QStringLiteral("30"));
        // Breathing at 30 raises the score from 0 to 3 while the level stays 常规.
        EXPECT_EQ(score(), QStringLiteral("3 常规"));
        grid->setCurrentIndex(grid->model()->index(0, 6)); // 脉搏
        // Pulse 101 adds one point, taking the score from 3 to 4 and the level to 密切观察.
        typeAndGo(QStringLiteral("101"));
        EXPECT_EQ(score(), QStringLiteral("4 密切观察"));
        // The Return after 101 moved to 心率; 135 there scores 3 in place of the pulse's 1, so 4
        // becomes 6.
        typeAndGo(QStringLiteral("135")); // 心率 counts before 脉搏
        EXPECT_EQ(score(), QStringLiteral("6 通知医生"));
        // Found by title, so the check holds wherever the score column sits.
        int scoreColumn = -1;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("评分"))
                scoreColumn = c;
        const QModelIndex cell = grid->model()->index(0, scoreColumn);
        // The tooltip breaks the total down: 0 + 3 + 3 + 0 + 0 = 6.
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(),
                  QStringLiteral("收缩压=0 心率=3 呼吸=3 体温=0 意识=0"));
        EXPECT_TRUE(cell.data(Qt::BackgroundRole).value<QBrush>().color().isValid());
        // The score is computed from the row, so it cannot be typed over.
        EXPECT_FALSE(grid->model()->flags(cell) & Qt::ItemIsEditable);
        Press(&dialog, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Text(dialog, "LbSaved"), QStringLiteral("已保存 1 人"));
        dialog.reject();
    });
    // A single message after the save names every patient at 通知医生; here only 王一.
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{
                  QStringLiteral("以下病人预警评分达到通知医生标准：\n1床 王一 MEWS 6 通知医生")});
    const TemperatureData stored = Stored("P1");
    EXPECT_EQ(stored.SPO2[3], QStringLiteral("97"));
    EXPECT_EQ(stored.YS[3], QStringLiteral("清醒"));
    // Audit records are filtered by operator nurse1 and patient P1.
    std::vector<AuditRecord> records;
    ASSERT_TRUE(
        ReadAuditLog(db(), {{}, {}, QStringLiteral("nurse1"), QStringLiteral("P1")}, records));
    QStringList warnings;
    for (const AuditRecord& record : records) {
        if (record.operation == QStringLiteral("预警提示"))
            warnings << record.detail;
    }
    // The warning record names the round's day, the slot and the score.
    EXPECT_EQ(warnings, QStringList{Key(day) + QStringLiteral(" 14点 MEWS 6 通知医生")});
}

// A ward's vital signs on screen are a read of the access audit: one entry
// naming the section and the slot the round opened on.
TEST_P(WardRoundTest, OpeningTheRoundIsAuditedWithTheSectionAndSlot)
{
    // Only records added after this count are compared.
    const int before = int(test::AuditRecords(db()).size());
    // The round is closed at once; opening it alone must write the audit entry.
    OpenRound(window.get(), [&](QDialog& dialog) { Press(&dialog, Qt::Key_Escape); });
    // Computed the same way as the fixture's day, giving the slot the round opened on.
    const ChartSlot now = SlotHolding(2, QDateTime::currentDateTime());
    // Exactly one new record, holding the operator, the action and the section with the slot's day
    // and caption.
    EXPECT_EQ(test::AuditRecords(db()).mid(before),
              QStringList{QStringLiteral("nurse1|病区批量录入|||科室：内科，时段：%1 %2时")
                              .arg(now.day.toString(Qt::ISODate), SlotCaption(2, now.slot))});
}

// Runs every test in this suite once for each engine from test::AllEngines, naming each run with
// test::EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, WardRoundTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
