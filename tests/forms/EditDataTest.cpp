/*
 * Checks what the entry dialog loads from the stored chart and writes back to it. This covers slot
 * captions and default event times for each start hour, and the exact day a first save writes with
 * its operation log. It also covers how a recorded day comes back, option locks, the first memo's
 * length cap and the refusal to overwrite an unreadable chart. The live early-warning score is
 * checked as well. Each test opens the dialog through the fixture's Open on a chart read from the
 * database and reads results back with StoredDays or StoredDocument. The suite runs once for each
 * engine.
 */
#include "forms/EditDataFixture.h"

#include "support/TypeText.h"
#include "ui/SaveQuestion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

namespace kelvaro::test
{
namespace
{

const QDate Day(2015, 3, 2);
const QString DayKey = QStringLiteral("2015-03-02");

// Slots are zero-based here while controls are numbered from 1: Numbered("ChkHXJ", 0) gives
// ChkHXJ1.
QString Numbered(const char* name, int slot)
{
    return QString::fromLatin1(name) + QString::number(slot + 1);
}

TEST_P(EditDataTest, PagesAreCaptionedByTheSlotHoursAndPickersDefaultToThem)
{
    const struct {
        int startHour;
        QStringList captions;
    } cases[] = {
        {2, {"2", "6", "10", "14", "18", "22"}},
        {4, {"4", "8", "12", "16", "20", "24"}},
        {22, {"22", "2", "6", "10", "14", "18"}},
    };
    for (const auto& [startHour, captions] : cases) {
        auto dialog = Open(DayKey, startHour);
        const auto* pages = Find<QTabWidget>(*dialog, QStringLiteral("PageCtrl"));
        ASSERT_EQ(pages->count(), 6);
        for (int slot = 0; slot < 6; ++slot) {
            EXPECT_EQ(pages->tabText(slot), captions[slot]) << startHour;
            // Captions go past 23 but pickers wrap. Start hour 4's last caption is 24, which the
            // picker shows as 00:00.
            const QTime expected(captions[slot].toInt() % 24, 0);
            for (const char* picker : {"DTEventTime", "DTEventTimeTwo"})
                EXPECT_EQ(Find<QTimeEdit>(*dialog, Numbered(picker, slot))->time(), expected)
                    << startHour << " " << picker << slot + 1;
        }
    }
}

TEST_P(EditDataTest, NewDayFromOneFilledEditIsStoredExactly)
{
    StoreChart({});
    auto dialog = Open(DayKey);
    Find<QLineEdit>(*dialog, QStringLiteral("TxtYB1"))->setText(QStringLiteral("37.5"));
    Save(*dialog);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("保存成功!")});

    const TemperatureDataMap days = StoredDays();
    ASSERT_EQ(days.size(), 1u);
    const TemperatureData& stored = days.at(DayKey);
    TemperatureData expected;
    expected.Date = DayKey;
    expected.YB[0] = QStringLiteral("37.5");
    // An untouched day still stores each event time pair at its slot hour (02:00, 06:00, …, 22:00)
    // and every ventilator as FALSE.
    for (int slot = 0; slot < 6; ++slot) {
        const QString hour = QStringLiteral("%1:00").arg((2 + 4 * slot) % 24, 2, 10, QChar('0'));
        expected.EventTime[slot] = expected.EventTime2[slot] = hour;
        expected.HXJ[slot] = QStringLiteral("FALSE");
    }
    // A first save adds one entry of type 1 with the operator. The timestamp is checked only for
    // its format, then copied into expected so the comparison does not depend on the clock.
    ASSERT_EQ(stored.OperationLog.size(), 1u);
    const OperationLogInfo& entry = stored.OperationLog.front();
    EXPECT_EQ(entry.Type, QStringLiteral("1"));
    EXPECT_EQ(entry.Operator, QStringLiteral("nurse1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(entry.Date)
                    .hasMatch())
        << entry.Date.toStdString();
    expected.OperationLog = stored.OperationLog;
    EXPECT_EQ(stored, expected);
    // The main window's chart and the dialog's SavedDocument both hold exactly the bytes that were
    // stored.
    EXPECT_EQ(chart->GetDocumentText(), StoredDocument());
    EXPECT_EQ(dialog->SavedDocument(), StoredDocument());
}

TEST_P(EditDataTest, SavingTheDayAgainAppendsASecondKindOfLogEntry)
{
    StoreChart({});
    auto dialog = Open(DayKey);
    // The first save, with nothing typed, creates the day with a type 1 entry. The second save
    // appends a type 2 entry after it.
    Save(*dialog);
    Find<QLineEdit>(*dialog, QStringLiteral("TxtMB3"))->setText(QStringLiteral("88"));
    Save(*dialog);

    const TemperatureDataMap days = StoredDays();
    ASSERT_EQ(days.size(), 1u);
    const TemperatureData& stored = days.at(DayKey);
    EXPECT_EQ(stored.MB[2], QStringLiteral("88"));
    ASSERT_EQ(stored.OperationLog.size(), 2u);
    EXPECT_EQ(stored.OperationLog[0].Type, QStringLiteral("1"));
    EXPECT_EQ(stored.OperationLog[1].Type, QStringLiteral("2"));
}

// The values without a control are not kept; everything shown goes back as it was.
TEST_P(EditDataTest, ARecordedDayIsShownAndSavedBackWithoutItsUneditedValues)
{
    TemperatureData day;
    day.Date = DayKey;
    day.YB[1] = QStringLiteral("38.2");
    day.Event[0] = QStringLiteral("入院");
    day.EventTime[0] = QStringLiteral("03:15");
    // An event outside the offered list is still shown as the combo's text and stored back
    // unchanged.
    day.Event2[4] = QStringLiteral("外出检查"); // not one of the offered events
    // An unreadable time is replaced by the slot's hour. Slot 5 with start hour 2 is 18:00, which
    // is what gets stored.
    day.EventTime2[4] = QStringLiteral("8点");  // not a time: the slot's hour is shown
    day.Memo[5] = QStringLiteral("备注");
    // TRUE, true and 1 show as checked. 0, empty and yes show as unchecked.
    const QStringList flags = {"TRUE", "true", "1", "0", "", "yes"};
    for (int slot = 0; slot < 6; ++slot)
        day.HXJ[slot] = flags[slot];
    day.SHTS = QStringLiteral("3");
    day.DBCS = QStringLiteral("1     1/E");
    day.GMYW = QStringLiteral("青霉素");
    day.CHTS = QStringLiteral("5");
    day.SG = QStringLiteral("170");
    day.NL = QStringLiteral("45");
    day.OperationLog = {{"1", "2015-03-02 08:00:00", "n01"}};
    StoreChart({{DayKey, day}});

    auto dialog = Open(DayKey);
    EXPECT_EQ(Find<QLineEdit>(*dialog, QStringLiteral("TxtYB2"))->text(), day.YB[1]);
    EXPECT_EQ(Find<QComboBox>(*dialog, QStringLiteral("CBoxEventTwo5"))->currentText(),
              day.Event2[4]);
    EXPECT_EQ(Find<QTimeEdit>(*dialog, QStringLiteral("DTEventTime1"))->time(), QTime(3, 15));
    EXPECT_EQ(Find<QTimeEdit>(*dialog, QStringLiteral("DTEventTimeTwo5"))->time(), QTime(18, 0));
    EXPECT_EQ(Find<QComboBox>(*dialog, QStringLiteral("CBoxDBCS"))->currentText(), day.DBCS);
    const bool checked[] = {true, true, true, false, false, false};
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(Find<QCheckBox>(*dialog, Numbered("ChkHXJ", slot))->isChecked(), checked[slot])
            << flags[slot].toStdString();

    Save(*dialog);
    const TemperatureData stored = StoredDays().at(DayKey);
    // CHTS, SG and NL have no control, so the save drops them. SHTS, DBCS and GMYW come back
    // unchanged.
    EXPECT_TRUE(stored.CHTS.isEmpty());
    EXPECT_TRUE(stored.SG.isEmpty());
    EXPECT_TRUE(stored.NL.isEmpty());
    for (auto value : {&TemperatureData::SHTS, &TemperatureData::DBCS, &TemperatureData::GMYW})
        EXPECT_EQ(stored.*value, day.*value);
    EXPECT_EQ(stored.YB, day.YB);
    EXPECT_EQ(stored.Event, day.Event);
    EXPECT_EQ(stored.Event2, day.Event2);
    EXPECT_EQ(stored.Memo, day.Memo);
    EXPECT_EQ(stored.EventTime2[4], QStringLiteral("18:00"));
    // Whatever spelling was stored, a checked ventilator is saved as TRUE and an unchecked one as
    // FALSE.
    EXPECT_EQ(stored.HXJ[0], QStringLiteral("TRUE"));
    EXPECT_EQ(stored.HXJ[5], QStringLiteral("FALSE"));
    // The old log entry stays first, and the save appends one more.
    ASSERT_EQ(stored.OperationLog.size(), 2u);
    EXPECT_EQ(stored.OperationLog[0], day.OperationLog[0]);
}

TEST_P(EditDataTest, OptionsSwitchControlsOffOnlyOnceARecordedDayIsShown)
{
    // 体重 has two rows, first 0 and then 1. The first row wins, so weight is locked. 事件2 is locked,
    // and 腋表 stays allowed.
    const std::pair<const char*, const char*> options[] = {
        {"体重", "0"}, {"体重", "1"}, {"事件2", "0"}, {"腋表", "1"}};
    const QString no = GetParam() == Engine::PostgreSQL ? "false" : "0";
    const QString yes = GetParam() == Engine::PostgreSQL ? "true" : "1";
    for (const auto& [name, allowed] : options)
        ASSERT_TRUE(db().Exec(QStringLiteral("insert into tblOptionConfig(ItemName,AllowEdit) "
                                             "values('%1',%2)")
                                  .arg(QString::fromUtf8(name), *allowed == '1' ? yes : no)));
    TemperatureData recorded;
    recorded.Date = DayKey;
    recorded.TZ = QStringLiteral("61.5");
    StoreChart({{DayKey, recorded}});

    // Opening on 2015-03-01, a day without record, leaves every control enabled.
    auto dialog = Open(QStringLiteral("2015-03-01"));
    auto* weight = Find<QLineEdit>(*dialog, QStringLiteral("TxtTZ"));
    const auto secondEvent = [&] {
        std::vector<QWidget*> controls;
        for (int slot = 0; slot < 6; ++slot) {
            controls.push_back(Find<QComboBox>(*dialog, Numbered("CBoxEventTwo", slot)));
            controls.push_back(Find<QTimeEdit>(*dialog, Numbered("DTEventTimeTwo", slot)));
        }
        return controls;
    }();
    EXPECT_TRUE(weight->isEnabled());
    for (QWidget* control : secondEvent)
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();

    ShowDay(*dialog, Day);
    EXPECT_FALSE(weight->isEnabled()); // the first of the two rows wins
    EXPECT_EQ(weight->text(), recorded.TZ);
    for (QWidget* control : secondEvent)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    for (const char* free : {"TxtYB1", "CBoxEvent1", "TxtKB1", "TxtRL"})
        EXPECT_TRUE(Find<QWidget>(*dialog, QString::fromLatin1(free))->isEnabled()) << free;

    // Once a recorded day has been shown, the lock stays for a day without record, whose weight
    // shows empty.
    ShowDay(*dialog, QDate(2015, 3, 3));
    EXPECT_FALSE(weight->isEnabled());
    EXPECT_TRUE(weight->text().isEmpty());

    ShowDay(*dialog, Day);
    // Saving the recorded day keeps the locked weight value it was loaded with.
    Save(*dialog);
    EXPECT_EQ(StoredDays().at(DayKey).TZ, recorded.TZ);
}

TEST_P(EditDataTest, TheFirstMemoTakesTenChineseCharactersTheOthersMore)
{
    const QString typed = QStringLiteral("一二三四五六七八九十甲");
    TemperatureData recorded;
    recorded.Date = DayKey;
    recorded.Memo[0] = QStringLiteral("一二三四五六七八九十甲乙");
    StoreChart({{DayKey, recorded}});
    auto dialog = Open(QStringLiteral("2015-03-01"));
    auto* first = Find<QLineEdit>(*dialog, QStringLiteral("TxtMemo1"));
    auto* second = Find<QLineEdit>(*dialog, QStringLiteral("TxtMemo2"));
    EXPECT_EQ(first->toolTip(), QStringLiteral("最多接收10个汉字"));

    // Ten Chinese characters fit, as do ten letters plus five Chinese. This is consistent with a
    // cap of twenty units in which a Chinese character counts two.
    TypeText(first, typed);
    EXPECT_EQ(first->text(), typed.left(10));
    first->clear();
    TypeText(first, QStringLiteral("abcdefghij一二三四五六"));
    EXPECT_EQ(first->text(), QStringLiteral("abcdefghij一二三四五"));
    TypeText(second, typed);
    EXPECT_EQ(second->text(), typed);

    // A longer stored memo shows whole and can be shortened; what was typed
    // above is let go.
    SetNextSaveAnswers({SaveAnswer::No});
    ShowDay(*dialog, Day);
    EXPECT_EQ(first->text(), recorded.Memo[0]);
    // A stored memo of twelve characters is over the cap but shows whole. It can be shortened by
    // one, yet nothing more can be typed while it is still over.
    first->end(false);
    QTest::keyClick(first, Qt::Key_Backspace);
    EXPECT_EQ(first->text(), recorded.Memo[0].chopped(1));
    TypeText(first, QStringLiteral("丙"));
    EXPECT_EQ(first->text(), recorded.Memo[0].chopped(1));
}

TEST_P(EditDataTest, AnAdmissionDayWithoutRecordShowsEmptyControls)
{
    StoreChart({});
    auto dialog = Open(DayKey);
    EXPECT_EQ(Find<QDateEdit>(*dialog, QStringLiteral("DTDate"))->date(), Day);
    for (const char* name : {"TxtYB1", "TxtMemo6", "TxtSHTS", "TxtGMYW"})
        EXPECT_TRUE(Find<QLineEdit>(*dialog, QString::fromLatin1(name))->text().isEmpty());
    EXPECT_TRUE(Find<QComboBox>(*dialog, QStringLiteral("CBoxXBCS"))->currentText().isEmpty());
}

// A stored chart the reader cannot read would lose its days to the save.
TEST_P(EditDataTest, AStoredChartThatCannotBeReadIsNotOverwritten)
{
    // Names another patient and serial and has no closing tag, so the reader cannot take it as
    // this patient's chart.
    StoreDocument(
        "<Root PatientID=\"someone else\" SerialNumber=\"9\" ><Group Date=\"2015-01-01\"/>");
    const QByteArray before = StoredDocument();
    auto dialog = Open(DayKey);
    Find<QLineEdit>(*dialog, QStringLiteral("TxtYB1"))->setText(QStringLiteral("37.5"));
    Save(*dialog);

    // A single message saying the chart cannot be saved appears. The database, the main window's
    // chart and SavedDocument are all left untouched.
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::ShownTexts().front().contains(QStringLiteral("不能保存")));
    EXPECT_EQ(StoredDocument(), before);
    EXPECT_EQ(chart->GetDocumentText(), before);
    EXPECT_TRUE(dialog->SavedDocument().isEmpty());
}

// Each slot page shows its score as its values are typed; the early warning
// items are stored as typed.
TEST_P(EditDataTest, TheSlotsScoreFollowsWhatIsTyped)
{
    StoreChart({});
    auto dialog = Open(DayKey);
    const auto score = [&] { return Find<QLabel>(*dialog, QStringLiteral("LbScore4"))->text(); };
    // LbScore4 belongs to slot 4, the 14 o'clock slot. While nothing is typed, it lists every
    // missing item.
    EXPECT_EQ(score(), QStringLiteral("MEWS 缺 收缩压、心率、呼吸、体温、意识"));
    // XY2 is the afternoon blood pressure, and it supplies slot 4's systolic value.
    const std::pair<const char*, const char*> typed[] = {{"TxtYB4", "36.8"},
                                                         {"TxtMB4", "72"},
                                                         {"TxtHX4", "14"},
                                                         {"TxtXY2", "120/80"},
                                                         {"TxtSPO24", "97"}};
    for (const auto& [name, text] : typed)
        QTest::keyClicks(Find<QLineEdit>(*dialog, QString::fromLatin1(name)), text);
    EXPECT_EQ(score(), QStringLiteral("MEWS 缺 意识"));
    auto* consciousness = Find<QComboBox>(*dialog, QStringLiteral("CBoxYS4"));
    consciousness->setCurrentText(QStringLiteral("对疼痛有反应"));
    // 对疼痛有反应 scores 2 for consciousness. The other items score 0 here, giving 2.
    EXPECT_EQ(score(), QStringLiteral("MEWS 2 常规"));
    QLineEdit* breathing = Find<QLineEdit>(*dialog, QStringLiteral("TxtHX4"));
    breathing->selectAll();
    QTest::keyClicks(breathing, QStringLiteral("30"));
    // A breathing rate of 30 scores 3, raising the total to 5. The tooltip breaks the score down
    // item by item.
    EXPECT_EQ(score(), QStringLiteral("MEWS 5 密切观察"));
    EXPECT_EQ(Find<QLabel>(*dialog, QStringLiteral("LbScore4"))->toolTip(),
              QStringLiteral("收缩压=0 心率=0 呼吸=3 体温=0 意识=2"));
    Save(*dialog);
    const TemperatureData stored = StoredDays().at(DayKey);
    EXPECT_EQ(stored.SPO2[3], QStringLiteral("97"));
    EXPECT_EQ(stored.YS[3], QStringLiteral("对疼痛有反应"));
    EXPECT_EQ(stored.HX[3], QStringLiteral("30"));
}

// Repeats every test in the suite once for each engine AllEngines yields, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, EditDataTest, AllEngines(), EngineName);

} // namespace
} // namespace kelvaro::test
