/*
 * Drives the entry dialog through keys, mouse clicks and scripted message-box answers to check the
 * guards around saving. These cover the marks on doubtful values, the question before storing
 * them, the question for a day outside the stay, and the question before typed values are left.
 * Focus movement between fields and slot pages is checked too. Each test begins from an empty
 * stored chart and a dialog opened and activated on the admission day. Results are read back from
 * the stored document through StoredDays, so they show what was really written. The suite runs
 * once for each engine AllEngines yields.
 */
#include "forms/EditDataFixture.h"

#include "support/TypeText.h"
#include "ui/SaveQuestion.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace kelvaro::test
{
namespace
{

// This matches the admission date the fixture registers for the patient, so it is the first day of
// the stay the date question checks against.
const QDate Admitted(2015, 3, 2);
const QString AdmittedKey = QStringLiteral("2015-03-02");

// The entry dialog opened on the admission day, active, as the nurse has it.
class EditDataGuards : public EditDataTest
{
protected:
    void SetUp() override
    {
        EditDataTest::SetUp();
        // Stops when the base setup skipped or failed fatally, so no chart is stored and no dialog
        // is opened on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        StoreChart({});
        Reopen();
    }

    // A fresh dialog on the chart as stored, the last one gone first.
    void Reopen()
    {
        // Destroys the previous dialog before the new one is made, so only one entry dialog is
        // alive when focus is queried.
        dialog.reset();
        dialog = Open(AdmittedKey);
        dialog->activateWindow();
        // Key clicks and Focused() go through QApplication's focus widget, which belongs to the
        // active window. Without this wait the first key could reach no dialog field.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog.get(); }));
    }

    QLineEdit* Edit(const char* name) const
    {
        return Find<QLineEdit>(*dialog, QString::fromLatin1(name));
    }
    void Type(const char* name, const char* text) const
    {
        QLineEdit* edit = Edit(name);
        edit->setFocus();
        // Selecting everything first makes the typed text replace the field's old content rather
        // than join it.
        edit->selectAll();
        TypeText(edit, QString::fromUtf8(text));
    }
    // The named control that has the focus (a picker's inner editor counts as the picker).
    static QString Focused()
    {
        QWidget* w = QApplication::focusWidget();
        // Climbs past unnamed widgets and Qt's internal qt_ children. The focus inside a
        // QDateEdit's inner line editor is therefore reported as DTDate.
        while (w && (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_")))
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
    int ShownPage() const
    {
        return Find<QTabWidget>(*dialog, QStringLiteral("PageCtrl"))->currentIndex();
    }
    QString StoredYB(int slot)
    {
        const TemperatureDataMap days = StoredDays();
        const auto found = days.find(AdmittedKey);
        // The "<no day>" sentinel tells a day that was never stored apart from a stored day whose
        // slot is empty.
        return found == days.end() ? QStringLiteral("<no day>") : found->second.YB[size_t(slot)];
    }

    std::unique_ptr<TF_EditData> dialog;
};

TEST_P(EditDataGuards, TheHeaderNamesThePatientUnderTheUsualCaption)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("录入体温单数据"));
    EXPECT_EQ(Find<QLabel>(*dialog, QStringLiteral("LbPatient"))->text(),
              QStringLiteral("姓名：张三　床号：12　住院号：1001"));
}

// Each value is typed over the last; the mark follows the text at once.
TEST_P(EditDataGuards, DoubtfulValuesAreMarkedAsTheyAreTyped)
{
    const struct {
        const char* field;
        const char* text;
        const char* reason; // empty: no mark
    } cases[] = {
        {"TxtYB1", "375", "不在34.0～42.0℃之间，体温单上不绘制"},
        {"TxtYB1", "37.5", ""},
        {"TxtYB1", "abc", "不是数字，体温单上无法绘制"},
        {"TxtYB1", "不升", ""},
        {"TxtMB3", "250", "不在20～180次/分之间，体温单上不绘制"},
        {"TxtHX6", "0", "不在1～100次/分之间"},
        {"TxtXY1", "80/120", "收缩压不高于舒张压"},
        {"TxtXY1", "120/80", ""},
        {"TxtMemo1", "375", ""},
    };
    for (const auto& [field, text, reason] : cases) {
        SCOPED_TRACE(std::string(field) + " " + text);
        Type(field, text);
        // An empty reason means no mark is expected. A mark is both the implausible property and a
        // non-empty style sheet.
        const bool marked = *reason != '\0';
        EXPECT_EQ(Edit(field)->property("implausible").toBool(), marked);
        EXPECT_EQ(!Edit(field)->styleSheet().isEmpty(), marked);
        // The memo's tooltip carries its length hint, checked after the loop, so it is left out of
        // the reason check.
        if (QLatin1String(field) != QLatin1String("TxtMemo1")) {
            EXPECT_EQ(Edit(field)->toolTip(), QString::fromUtf8(reason));
        }
    }
    EXPECT_EQ(Edit("TxtMemo1")->toolTip(), QStringLiteral("最多接收10个汉字")); // its own hint
}

TEST_P(EditDataGuards, SaveAsksOnceAboutDoubtfulValuesAndNoGoesBackToTheFirst)
{
    // Three doubtful values and one good one are typed. 375 is outside 34–42, 7２ has a full-width
    // digit, and 120 lacks the slash. The good 37.5 comes last so the focus is away from the first
    // doubtful field.
    Type("TxtYB2", "375");
    Type("TxtMB4", "7２");
    Type("TxtXY2", "120");
    Type("TxtYB1", "37.5");
    MessageBox::SetNextAnswers({false});
    Save(*dialog);
    // All three problems share one question. They are listed by the slot's hour, where slot 2 with
    // start hour 2 is 6点, and with their reasons.
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1u);
    const MessageBox::Shown question = MessageBox::ShownBoxes().front();
    EXPECT_EQ(question.text,
              QStringLiteral("以下数值无法在体温单上绘制或超出常见范围，仍要保存吗?"));
    EXPECT_EQ(question.byDefault, MessageBox::Default::No);
    EXPECT_EQ(question.informative,
              QStringLiteral("6点 腋表：375（不在34.0～42.0℃之间，体温单上不绘制）\n"
                             "14点 脉搏：7２（不是整数，体温单上无法绘制）\n"
                             "下午血压：120（不是“收缩压/舒张压”的写法）"));
    // Answering 否 writes nothing: the day is still absent from the stored chart. The dialog then
    // shows slot 2's page (index 1) and focuses the first doubtful field there.
    EXPECT_EQ(StoredYB(0), QStringLiteral("<no day>"));
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_EQ(Focused(), QStringLiteral("TxtYB2"));

    MessageBox::ClearShown();
    MessageBox::SetNextAnswers({true});
    Save(*dialog);
    // A second save asks the same question again, and 是 stores the values exactly as typed, with
    // no correction.
    EXPECT_EQ(MessageBox::ShownTexts(), (QStringList{question.text, QStringLiteral("保存成功!")}));
    const TemperatureData stored = StoredDays().at(AdmittedKey);
    EXPECT_EQ(stored.YB[1], QStringLiteral("375")); // as typed
    EXPECT_EQ(stored.MB[3], QStringLiteral("7２"));
    EXPECT_EQ(stored.XY2, QStringLiteral("120"));
}

TEST_P(EditDataGuards, ADayOutsideTheStayIsStoredOnlyWhenTheNurseSaysSo)
{
    // The day before admission and tomorrow both lie outside the stay. Each is tried with 否 then
    // 是, typing 36.5 for 否 and 36.6 for 是, so a stored value shows which answer stored it.
    for (const QDate& day : {Admitted.addDays(-1), QDate::currentDate().addDays(1)}) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString() + (yes ? " yes" : " no"));
            ShowDay(*dialog, day);
            Type("TxtYB1", yes ? "36.6" : "36.5");
            MessageBox::ClearShown();
            MessageBox::SetNextAnswers({yes});
            Save(*dialog);
            ASSERT_FALSE(MessageBox::ShownBoxes().empty());
            const MessageBox::Shown question = MessageBox::ShownBoxes().front();
            EXPECT_EQ(question.text,
                      QStringLiteral("该日期不在住院期间（入院日期 2015-03-02），仍要保存吗?"));
            EXPECT_EQ(question.byDefault, MessageBox::Default::No);
            // The informative text repeats the header line, so the nurse can see whose chart the
            // out-of-stay day goes into.
            EXPECT_EQ(question.informative, QStringLiteral("姓名：张三　床号：12　住院号：1001"));
            const TemperatureDataMap days = StoredDays();
            const auto stored = days.find(day.toString(QStringLiteral("yyyy-MM-dd")));
            // The day appears in the stored chart only after 是.
            EXPECT_EQ(stored != days.end(), yes);
            if (stored != days.end()) {
                EXPECT_EQ(stored->second.YB[0], QStringLiteral("36.6"));
            }
        }
    }
    MessageBox::ClearShown();
    // The admission day itself lies within the stay, so only the success message appears.
    ShowDay(*dialog, Admitted); // within the stay: no question
    Type("TxtYB1", "37.0");
    Save(*dialog);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("保存成功!")});
}

// Whatever takes the nurse away from typed values asks first: 是 stores them
// and goes on, 否 goes on without them, 取消 stays with them.
TEST_P(EditDataGuards, TypedValuesAreNotLeftBehindUnasked)
{
    const struct {
        const char* what;
        std::function<void(TF_EditData&)> leave;
        // closes tells whether the way shuts the dialog. The date change instead moves to the next
        // day and keeps the dialog open.
        bool closes;
    } ways[] = {
        {"退出", [](TF_EditData& d) { Find<QPushButton>(d, QStringLiteral("BtnCancel"))->click(); },
         true},
        {"Esc",
         [](TF_EditData& d) {
             QTest::keyClick(Find<QLineEdit>(d, QStringLiteral("TxtYB1")), Qt::Key_Escape);
         },
         true},
        {"closing the window", [](TF_EditData& d) { d.close(); }, true},
        {"a date change",
         [](TF_EditData& d) {
             auto* date = Find<QDateEdit>(d, QStringLiteral("DTDate"));
             date->setFocus();
             date->setCurrentSection(QDateTimeEdit::DaySection);
             QTest::keyClick(date, Qt::Key_Up);
         },
         false},
    };
    // Gives each round its own typed value (36.0 up to 36.9, then again) so a stored value can be
    // matched to the round that saved it.
    int value = 0;
    for (const auto& [what, leave, closes] : ways) {
        for (const SaveAnswer answer : {SaveAnswer::Cancel, SaveAnswer::No, SaveAnswer::Yes}) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(int(answer)));
            Reopen();
            const QString typed = QStringLiteral("36.%1").arg(value++ % 10);
            Type("TxtYB1", typed.toLatin1().constData());
            // Read before leaving, so 否 and 取消 can be checked to leave storage exactly as it was.
            const QString before = StoredYB(0);
            MessageBox::ClearShown();
            SetNextSaveAnswers({answer});
            leave(*dialog);
            // 是 shows the question and then the save's success message. 否 and 取消 show only the
            // question.
            const QStringList expected = answer == SaveAnswer::Yes
                                             ? QStringList{"数据已修改，是否保存?", "保存成功!"}
                                             : QStringList{"数据已修改，是否保存?"};
            EXPECT_EQ(MessageBox::ShownTexts(), expected);
            EXPECT_EQ(StoredYB(0), answer == SaveAnswer::Yes ? typed : before);
            const bool goesOn = answer != SaveAnswer::Cancel;
            if (closes) {
                EXPECT_EQ(dialog->isHidden(), goesOn);
            }
            const QDate shown = Find<QDateEdit>(*dialog, QStringLiteral("DTDate"))->date();
            // A date change that goes on shows the next day, whose fields are empty. 取消, or any
            // way that closes, keeps the admission day and the typed text in the field.
            EXPECT_EQ(shown, closes || !goesOn ? Admitted : Admitted.addDays(1));
            EXPECT_EQ(Edit("TxtYB1")->text(), !closes && goesOn ? QString() : typed);
        }
    }
    // Nothing typed: nothing asked. A 是 whose save is refused goes nowhere.
    Reopen();
    MessageBox::ClearShown();
    Find<QPushButton>(*dialog, QStringLiteral("BtnCancel"))->click();
    EXPECT_TRUE(dialog->isHidden());
    Reopen();
    // 375 is doubtful, so 是 to the leave question leads on to the doubtful-value question.
    // Answering it 否 makes two boxes in all, and the dialog stays open with the text.
    Type("TxtYB1", "375");
    MessageBox::ClearShown();
    SetNextSaveAnswers({SaveAnswer::Yes});
    MessageBox::SetNextAnswers({false});
    Find<QPushButton>(*dialog, QStringLiteral("BtnCancel"))->click();
    EXPECT_EQ(MessageBox::ShownBoxes().size(), 2u);
    EXPECT_FALSE(dialog->isHidden());
    EXPECT_EQ(Edit("TxtYB1")->text(), QStringLiteral("375"));
}

// Enter and Tab walk a slot page in screen order and on to the next slot's
// page; Shift+Tab walks back; a field the options lock is passed over.
TEST_P(EditDataGuards, EnterAndTabWalkTheSlotPagesInScreenOrder)
{
    // Eighteen expected stops. The last, TxtYB2, lies on the next slot's page, so the walk of
    // seventeen key presses crosses a page boundary.
    const QStringList page = {
        "TxtYB1",     "TxtKB1",       "TxtGB1",        "TxtMB1",          "TxtXL1",   "TxtHX1",
        "TxtWLJW1",   "TxtSPO21",     "TxtXYL1",       "CBoxYS1",         "TxtTT1",   "ChkHXJ1",
        "CBoxEvent1", "DTEventTime1", "CBoxEventTwo1", "DTEventTimeTwo1", "TxtMemo1", "TxtYB2"};
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        Edit("TxtYB1")->setFocus();
        QStringList walked{Focused()};
        for (int step = 1; step < page.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), key);
            walked << Focused();
        }
        EXPECT_EQ(walked, page) << key;
        // The walk ends on slot 2's page (index 1). Shift+Tab from TxtYB2 then returns to TxtMemo1
        // and page 0.
        EXPECT_EQ(ShownPage(), 1);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), QStringLiteral("TxtMemo1"));
    EXPECT_EQ(ShownPage(), 0);

    // The last slot's memo goes on to the daily values, the last of them to 保存.
    Edit("TxtMemo6")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Focused(), QStringLiteral("TxtSHTS"));
    Edit("TxtGMYW")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Focused(), QStringLiteral("BtnSave"));
    // Enter on the focused 保存 button saves, with no question since nothing doubtful was typed. The
    // admission day is now recorded, which the 口表 lock below needs.
    MessageBox::ClearShown();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("保存成功!")});

    // 口表 locked by the options once a recorded day is shown.
    const QString no = GetParam() == Engine::PostgreSQL ? "false" : "0";
    ASSERT_TRUE(
        db().Exec("insert into tblOptionConfig(ItemName,AllowEdit) values('口表'," + no + ")"));
    Reopen();
    Edit("TxtYB1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // With 口表 not editable and a recorded day shown, Enter from 腋表 skips straight to 肛表.
    EXPECT_EQ(Focused(), QStringLiteral("TxtGB1"));
}

// The nurse types the date, clicks the slot's tab and presses Enter: what she
// types next is that slot's. A click on a tab puts the focus on the page's
// first field; Enter in the date goes to the page on view.
TEST_P(EditDataGuards, ValuesTypedAfterClickingASlotTabGoIntoThatSlot)
{
    auto* date = Find<QDateEdit>(*dialog, QStringLiteral("DTDate"));
    auto* bar = Find<QTabWidget>(*dialog, QStringLiteral("PageCtrl"))->tabBar();
    date->setFocus();
    date->setCurrentSection(QDateTimeEdit::DaySection);
    // Moving the day down and back up leaves the admission day shown, reached by keyboard as a
    // nurse typing the date would.
    QTest::keyClick(date, Qt::Key_Down);
    QTest::keyClick(date, Qt::Key_Up); // back on the admission day, typed
    // With start hour 2, tab index 3 is the 14 o'clock slot.
    ASSERT_EQ(bar->tabText(3), QStringLiteral("14"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    EXPECT_EQ(ShownPage(), 3);
    EXPECT_EQ(Focused(), QStringLiteral("TxtYB4"));

    date->setFocus();
    // Enter in the date field keeps the page the click chose rather than going back to the first
    // slot.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ShownPage(), 3);
    EXPECT_EQ(Focused(), QStringLiteral("TxtYB4"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("37.0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter moves from YB4 to KB4, so the second value lands in 口表 of the same slot.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("37.2")); // 口表 of 14:00
    Save(*dialog);
    const TemperatureData stored = StoredDays()[AdmittedKey];
    // Both values sit only in the fourth slot: none leaked into the first.
    EXPECT_EQ(stored.YB, (SlotTexts{"", "", "", "37.0", "", ""}));
    EXPECT_EQ(stored.KB, (SlotTexts{"", "", "", "37.2", "", ""}));
}

// Ctrl+Tab and Ctrl+PgDn show the next slot, Ctrl+Shift+Tab and Ctrl+PgUp
// the one before, round the six, from any field; the focus goes to the first
// field of the page shown. A date change keeps the slot on view.
TEST_P(EditDataGuards, SlotPagesChangeByKeysAndStayAcrossADateChange)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } presses[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 5},
        {Qt::Key_Tab, Qt::ControlModifier, 0},
    };
    // Starts in a field other than the first to show the keys work from anywhere on the page.
    Edit("TxtHX1")->setFocus();
    for (const auto& press : presses) {
        QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);
        EXPECT_EQ(ShownPage(), press.page) << press.key;
        EXPECT_EQ(Focused(), QStringLiteral("TxtYB%1").arg(press.page + 1)) << press.key;
    }
    auto* date = Find<QDateEdit>(*dialog, QStringLiteral("DTDate"));
    date->setFocus();
    // The slot keys also work while the date field has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_EQ(Focused(), QStringLiteral("TxtYB2"));

    date->setFocus();
    date->setCurrentSection(QDateTimeEdit::DaySection);
    // A date change keeps the second slot on view and leaves the focus in the date field.
    QTest::keyClick(date, Qt::Key_Up);
    EXPECT_EQ(date->date(), Admitted.addDays(1));
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_EQ(Focused(), QStringLiteral("DTDate"));
}

// A field reached by Enter, Tab, a slot key or a click on a slot's tab has
// its text selected: typing 37.0 where 36.9 stood gives 37.0.
TEST_P(EditDataGuards, TypingReplacesTheValueOfAFieldReachedByTheKeyboard)
{
    // Gives YB1 to YB3, KB1 and GB1 old values, so typing into an unselected field would visibly
    // append to them.
    TemperatureData day;
    day.Date = AdmittedKey;
    day.YB = {"36.1", "36.2", "36.3", "", "", ""};
    day.KB[0] = QStringLiteral("36.4");
    day.GB[0] = QStringLiteral("36.5");
    StoreChart({{AdmittedKey, day}});
    Reopen();
    auto* bar = Find<QTabWidget>(*dialog, QStringLiteral("PageCtrl"))->tabBar();
    const struct {
        const char* how;
        std::function<void()> reach;
        const char* field;
    } ways[] = {
        {"Enter in the date",
         [&] {
             Find<QDateEdit>(*dialog, QStringLiteral("DTDate"))->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         "TxtYB1"},
        {"Tab", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, "TxtKB1"},
        {"Enter", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, "TxtGB1"},
        {"Ctrl+Tab",
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier); },
         "TxtYB2"},
        {"a click on the tab",
         [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center()); }, "TxtYB3"},
    };
    // Each way reaches a field that already holds a value. Only a field whose text was selected
    // ends up exactly 37.0.
    for (const auto& way : ways) {
        way.reach();
        ASSERT_EQ(Focused(), QString::fromLatin1(way.field)) << way.how;
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("37.0"));
        EXPECT_EQ(Edit(way.field)->text(), QStringLiteral("37.0")) << way.how;
    }
}

// Repeats every test in the suite once for each engine AllEngines yields, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, EditDataGuards, AllEngines(), EngineName);

} // namespace
} // namespace kelvaro::test
