/*
 * Checks the parameter dialog on each engine. It edits shared values in the database and this
 * workstation's own values in a configuration file. SetUp gives each test its own program home
 * inside the fresh directory, with a new configuration file there; TearDown restores the working
 * directory captured when the fixture was built. The start hour, the lock time and the due rules
 * are read back from the database, while backup mode, margins and printer are read and written
 * under the three BaseConfig paths. The tests pin down the order of saving: a refused start hour,
 * lock time or due rule writes nothing, but a bad offset fails after the start time and backup
 * settings are already written.
 */
#include "forms/AdminDialogFixture.h"

#include "common/ConfigStore.h"
#include "common/ProgramHome.h"
#include "db/DueParameters.h"
#include "db/LockMinutes.h"
#include "db/NewAppConfig.h"
#include "db/SystemParameters.h"
#include "forms/U_SetParams.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace kelvaro
{
namespace
{

// Section paths in the configuration store; each key passed alongside a path selects one value
// under it.
const QString BackupPath = QStringLiteral("BaseConfig|BackupDB");
const QString MarginPath = QStringLiteral("BaseConfig|Margin");
const QString PrinterPath = QStringLiteral("BaseConfig|Printer");

// The dialog in a program home of its own with a new configuration file.
class SetParamsTest : public test::AdminDialogTest
{
protected:
    void SetUp() override
    {
        AdminDialogTest::SetUp();
        // If the base SetUp skipped or failed fatally, no program home is entered.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(EnterProgramHome(QDir(fresh.dir()).filePath(QStringLiteral("home"))));
        // With a new file, the offsets read 0 and the backup mode reads 1 until a save writes
        // them, as the exit and failure tests expect.
        ASSERT_TRUE(CreateAppConfig(QStringLiteral("Access"), QStringLiteral("测试医院")));
    }
    void TearDown() override
    {
        // Restored before the base TearDown runs, since entering the program home may have moved
        // the working directory.
        QDir::setCurrent(savedCwd_);
        AdminDialogTest::TearDown();
    }

    std::unique_ptr<TF_SetParams> Open()
    {
        auto dialog = std::make_unique<TF_SetParams>(db(), QStringLiteral("admin"));
        dialog->show();
        return dialog;
    }

    // Returns every row of the item, so a second row would show up as a second entry. This is how
    // the tests prove that saves update a single row.
    QStringList StartTimeRows()
    {
        return Column(QStringLiteral(
            "select ItemValue from tblSystemConfig where ItemName='体温单起始时间'"));
    }

    static QLineEdit* Edit(const QWidget& d, const char* name) { return Find<QLineEdit>(d, name); }
    static QTimeEdit* Picker(const QWidget& d) { return Find<QTimeEdit>(d, "DTBackDBTime"); }
    static QComboBox* Printers(const QWidget& d) { return Find<QComboBox>(d, "CBoxPrinterList"); }

    static void Fill(const QWidget& d, const QString& start, const QString& offset,
                     const QString& titleOffset)
    {
        Edit(d, "TxtValue")->setText(start);
        Edit(d, "TxtOffset")->setText(offset);
        Edit(d, "TxtTitleOffset")->setText(titleOffset);
    }

private:
    // Captured as the fixture is constructed, before SetUp enters the program home.
    const QString savedCwd_ = QDir::currentPath();
};

TEST_P(SetParamsTest, ShowsTheStoredValues)
{
    Exec(QStringLiteral(
        "insert into tblSystemConfig(ItemName,ItemValue) values('体温单起始时间','6')"));
    ASSERT_TRUE(WriteConfig(MarginPath, QStringLiteral("Offset"), QStringLiteral("12")));
    // An empty stored title offset must be shown as 0.
    ASSERT_TRUE(WriteConfig(MarginPath, QStringLiteral("TitleOffset"), QString()));
    // A printer name that is not installed, to check that the stored name is not forced into the
    // list.
    ASSERT_TRUE(
        WriteConfig(PrinterPath, QStringLiteral("Value"), QStringLiteral("已拆除的打印机")));
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设置参数"));
    // The dialog has no close button, so it is left only through its buttons.
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Edit(*dialog, "TxtValue")->text(), QStringLiteral("6"));
    EXPECT_EQ(Edit(*dialog, "TxtOffset")->text(), QStringLiteral("12"));
    EXPECT_EQ(Edit(*dialog, "TxtTitleOffset")->text(), QStringLiteral("0"));

    QStringList items;
    for (int i = 0; i < Printers(*dialog)->count(); ++i)
        items << Printers(*dialog)->itemText(i);
    // The list starts with an empty entry, followed by the printers Qt reports as installed.
    EXPECT_EQ(items, QStringList{QString()} + QPrinterInfo::availablePrinterNames());
    // No longer installed: nothing selected, and saving stores no printer.
    EXPECT_EQ(Printers(*dialog)->currentIndex(), -1);
    Click(*dialog, "BtnSave");
    EXPECT_EQ(ReadConfig(PrinterPath, QStringLiteral("Value")), QString());
    EXPECT_EQ(dialog->PrinterName(), QString());
}

// Needs an installed printer: scripts/services names the one it installs.
TEST_P(SetParamsTest, SelectsAnInstalledStoredPrinter)
{
    const QString printer = qEnvironmentVariable("KELVARO_TEST_PRINTER");
    // Skipped rather than failed when the named printer is missing, since this depends on the
    // machine's printers.
    if (printer.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(printer))
        GTEST_SKIP() << "no test printer installed";
    ASSERT_TRUE(WriteConfig(PrinterPath, QStringLiteral("Value"), printer));
    auto dialog = Open();
    EXPECT_EQ(Printers(*dialog)->currentText(), printer);
    Click(*dialog, "BtnSave");
    EXPECT_EQ(ReadConfig(PrinterPath, QStringLiteral("Value")), printer);
    EXPECT_EQ(dialog->PrinterName(), printer);
}

TEST_P(SetParamsTest, ShowsTheBackupModeWithItsTime)
{
    const struct {
        const char* mode;
        const char* time;
        const char* checked;
        QTime shown; // invalid: the current time
    } cases[] = {
        {"1", "17:30", "RdoExitAppBackDB", QTime(17, 30)},
        {"2", "08:05", "RdoFixedTime", QTime(8, 5)},
        {"3", "23:59:00", "RdoPrompt", QTime(23, 59)},
        {"", "", "RdoExitAppBackDB", {}},
        {"x", "25:00", "RdoExitAppBackDB", {}},
        {"7", "9:15", "RdoPrompt", QTime(9, 15)},
    };
    // Each case writes mode and time and then opens a fresh dialog. Modes 1, 2 and 3 select the
    // three radios, an empty or non-numeric mode falls back to the first radio, and 7 shows as the
    // prompt radio. Times in "HH:mm", "HH:mm:ss" and "9:15" form parse; an empty time or "25:00"
    // leaves the picker at the current time.
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteConfig(BackupPath, QStringLiteral("BackupDBMode"), c.mode));
        ASSERT_TRUE(WriteConfig(BackupPath, QStringLiteral("AutoBackupTime"), c.time));
        // Taken before opening, so a picker left at the current time must be within two minutes of
        // it.
        const QTime before = QTime::currentTime();
        auto dialog = Open();
        const QString label = QStringLiteral("%1 %2").arg(c.mode, c.time);
        EXPECT_TRUE(Find<QRadioButton>(*dialog, c.checked)->isChecked()) << label.toStdString();
        // The picker is enabled only when the fixed-time radio is checked.
        EXPECT_EQ(Picker(*dialog)->isEnabled(), QByteArray(c.checked) == "RdoFixedTime")
            << label.toStdString();
        const QTime shown = Picker(*dialog)->time();
        if (c.shown.isValid())
            EXPECT_EQ(shown, c.shown) << label.toStdString();
        else
            EXPECT_LE(std::abs(before.secsTo(shown)), 120) << label.toStdString();
    }
}

TEST_P(SetParamsTest, ThePickerIsEnabledInMode2Only)
{
    auto dialog = Open();
    const std::pair<const char*, bool> clicks[] = {{"RdoFixedTime", true},
                                                   {"RdoPrompt", false},
                                                   {"RdoFixedTime", true},
                                                   {"RdoExitAppBackDB", false}};
    // Switches the radios in both directions, so the picker must follow every click rather than
    // being set once at opening.
    for (const auto& [radio, enabled] : clicks) {
        Click(*dialog, radio);
        EXPECT_EQ(Picker(*dialog)->isEnabled(), enabled) << radio;
    }
}

TEST_P(SetParamsTest, SavesTheStartTimeRowThenTheConfiguration)
{
    auto dialog = Open();
    // With nothing stored, the dialog hands back start hour 2 and both offsets 0.
    EXPECT_EQ(dialog->StartHour(), 2);
    EXPECT_EQ(dialog->Offset(), 0);
    EXPECT_EQ(dialog->TitleOffset(), 0);

    Fill(*dialog, QStringLiteral("4"), QStringLiteral("-3"), QStringLiteral("7"));
    Click(*dialog, "RdoFixedTime");
    Picker(*dialog)->setTime(QTime(6, 45));
    Click(*dialog, "BtnSave");
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("参数保存成功!")});
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(StartTimeRows(), QStringList{QStringLiteral("4")});
    EXPECT_EQ(ReadSystemParameters(db()).StartHour, 4);
    EXPECT_EQ(dialog->StartHour(), 4);
    EXPECT_EQ(dialog->Offset(), -3);
    EXPECT_EQ(dialog->TitleOffset(), 7);
    // The fixed-time radio is stored as mode 2, and its time is stored in "HH:mm" form.
    const std::pair<QString, QString> stored[] = {{"BackupDBMode", "2"},
                                                  {"AutoBackupTime", "06:45"}};
    for (const auto& [key, value] : stored)
        EXPECT_EQ(ReadConfig(BackupPath, key), value) << key.toStdString();
    EXPECT_EQ(ReadConfig(MarginPath, QStringLiteral("Offset")), QStringLiteral("-3"));
    EXPECT_EQ(ReadConfig(MarginPath, QStringLiteral("TitleOffset")), QStringLiteral("7"));

    // Later saves update the one row.
    auto again = Open();
    // A second dialog shows the 4 stored by the first.
    EXPECT_EQ(Edit(*again, "TxtValue")->text(), QStringLiteral("4"));
    Edit(*again, "TxtValue")->setText(QStringLiteral("0"));
    Click(*again, "RdoPrompt");
    Click(*again, "BtnSave");
    EXPECT_EQ(StartTimeRows(), QStringList{QStringLiteral("0")});
    EXPECT_EQ(again->StartHour(), 0);
    EXPECT_EQ(ReadConfig(BackupPath, QStringLiteral("BackupDBMode")), QStringLiteral("3"));
    // Leaving fixed-time mode keeps the time stored earlier instead of clearing it.
    EXPECT_EQ(ReadConfig(BackupPath, QStringLiteral("AutoBackupTime")), QStringLiteral("06:45"));
}

// Only a whole hour of the day is stored; anything else stores nothing at
// all, the workstation's settings included.
TEST_P(SetParamsTest, TheStartHourIsAWholeNumberFrom0To23)
{
    const QString refused = QStringLiteral("体温单起始时间必须是0到23之间的整数!");
    const struct {
        const char* typed;
        const char* stored; // none: refused
    } cases[] = {{"abc", nullptr}, {"24", nullptr}, {"-1", nullptr},  {"4.5", nullptr},
                 {"", nullptr},    {" 5", nullptr}, {"x'y", nullptr}, {"0", "0"},
                 {"23", "23"},     {"07", "07"}};
    // Each case resets the start time to 6 and Offset to 0, types the hour, and sets Offset to 9.
    // A refused hour must therefore leave both unchanged and the dialog not accepted. Leading
    // zeros pass and are stored as typed ("07"); a leading blank, a sign, a fraction, a quote or
    // empty text is refused.
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        Exec(QStringLiteral("delete from tblSystemConfig"));
        Exec(QStringLiteral(
            "insert into tblSystemConfig(ItemName,ItemValue) values('体温单起始时间','6')"));
        ASSERT_TRUE(WriteConfig(MarginPath, QStringLiteral("Offset"), QStringLiteral("0")));
        MessageBox::ClearShown();
        auto dialog = Open();
        QLineEdit* start = Edit(*dialog, "TxtValue");
        start->selectAll();
        // Clearing and typing through key events makes the field's text arrive as a user's would.
        QTest::keyClick(start, Qt::Key_Backspace);
        QTest::keyClicks(start, QString::fromLatin1(typed));
        Edit(*dialog, "TxtOffset")->setText(QStringLiteral("9"));
        QTest::mouseClick(Find<QPushButton>(*dialog, "BtnSave"), Qt::LeftButton);
        EXPECT_EQ(MessageBox::ShownTexts(),
                  QStringList{stored ? QStringLiteral("参数保存成功!") : refused});
        EXPECT_EQ(StartTimeRows(), QStringList{QString::fromLatin1(stored ? stored : "6")});
        EXPECT_EQ(ReadConfig(MarginPath, QStringLiteral("Offset")),
                  stored ? QStringLiteral("9") : QStringLiteral("0"));
        // Only an accepted hour closes the dialog as accepted.
        EXPECT_EQ(dialog->result() == QDialog::Accepted, stored != nullptr);
    }
}

// The shared start time is audited with its change; this workstation's own
// settings once they are all stored.
TEST_P(SetParamsTest, SavesAreAudited)
{
    auto dialog = Open();
    Fill(*dialog, QStringLiteral("4"), QStringLiteral("-3"), QStringLiteral("7"));
    Click(*dialog, "RdoFixedTime");
    Picker(*dialog)->setTime(QTime(6, 45));
    Click(*dialog, "BtnSave");
    auto again = Open();
    Fill(*again, QStringLiteral("6"), QStringLiteral("1.5"), QStringLiteral("0"));
    Click(*again, "BtnSave");
    // The first save audits the start time going from none to 4, then one entry for the
    // workstation settings. The second save audits only the start time, because its offset 1.5
    // fails before the workstation entry is written.
    EXPECT_EQ(Audited(), QStringList({"设置参数 体温单起始时间：（无） → 4",
                                      "设置参数 本机：备份方式 2（06:45），打印机 （无），"
                                      "整体偏移量 -3，标题偏移量 7",
                                      "设置参数 体温单起始时间：4 → 6"}));
}

TEST_P(SetParamsTest, ANonIntegerOffsetFailsAfterTheEarlierValuesWereWritten)
{
    auto dialog = Open();
    // Writes go in the order start time, backup mode and time, overall offset, title offset, and
    // 1.5 is refused at the overall offset.
    Fill(*dialog, QStringLiteral("5"), QStringLiteral("1.5"), QStringLiteral("2"));
    Click(*dialog, "RdoPrompt");
    Picker(*dialog)->setTime(QTime(21, 10));
    Click(*dialog, "BtnSave");
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(
        MessageBox::ShownTexts().front().startsWith(QStringLiteral("保存数据失败，错误原因：")))
        << MessageBox::ShownTexts().front().toStdString();
    // The reason quotes the rejected text.
    EXPECT_TRUE(MessageBox::ShownTexts().front().contains(QStringLiteral("1.5")));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // Written before the failure ...
    EXPECT_EQ(StartTimeRows(), QStringList{QStringLiteral("5")});
    EXPECT_EQ(ReadConfig(BackupPath, QStringLiteral("BackupDBMode")), QStringLiteral("3"));
    EXPECT_EQ(ReadConfig(BackupPath, QStringLiteral("AutoBackupTime")), QStringLiteral("21:10"));
    // ... not after it, and nothing handed back.
    EXPECT_EQ(ReadConfig(MarginPath, QStringLiteral("Offset")), QStringLiteral("0"));
    EXPECT_EQ(ReadConfig(MarginPath, QStringLiteral("TitleOffset")), QStringLiteral("0"));
    // These are the values from before the save: a failed save hands nothing back.
    EXPECT_EQ(dialog->StartHour(), 2);
    EXPECT_EQ(dialog->TitleOffset(), 0);

    // A title offset that is no integer fails the same way, after the overall offset.
    MessageBox::ClearShown();
    // This time Offset 8 is written before "abc" fails at the title offset.
    Fill(*dialog, QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("abc"));
    Click(*dialog, "BtnSave");
    EXPECT_TRUE(
        MessageBox::ShownTexts().value(0).startsWith(QStringLiteral("保存数据失败，错误原因：")));
    EXPECT_EQ(ReadConfig(MarginPath, QStringLiteral("Offset")), QStringLiteral("8"));
    EXPECT_EQ(ReadConfig(MarginPath, QStringLiteral("TitleOffset")), QStringLiteral("0"));
}

TEST_P(SetParamsTest, DatabaseFailuresAreShownWithTheirReason)
{
    // With tblSystemConfig dropped, reading the start hour fails at opening. The message must
    // carry a reason after its prefix.
    Exec(QStringLiteral("drop table tblSystemConfig"));
    auto dialog = Open();
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::ShownTexts().front().startsWith(
        QStringLiteral("初始化系统参数失败，错误原因：")));
    EXPECT_GT(MessageBox::ShownTexts().front().size(),
              QStringLiteral("初始化系统参数失败，错误原因：").size());
    EXPECT_EQ(Edit(*dialog, "TxtOffset")->text(), QStringLiteral("0")); // the rest is filled

    MessageBox::ClearShown();
    Fill(*dialog, QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("1"));
    Click(*dialog, "RdoPrompt");
    Click(*dialog, "BtnSave");
    EXPECT_TRUE(
        MessageBox::ShownTexts().value(0).startsWith(QStringLiteral("保存数据失败，错误原因：")));
    // The backup mode stays 1 because the save failed at the start time row, before any
    // configuration value is written.
    EXPECT_EQ(ReadConfig(BackupPath, QStringLiteral("BackupDBMode")), QStringLiteral("1"));
}

TEST_P(SetParamsTest, ExitClosesWithoutSaving)
{
    auto dialog = Open();
    Fill(*dialog, QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("1"));
    Click(*dialog, "BtnExit");
    // Exit rejects the dialog, and neither the database nor the file changes.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(StartTimeRows().isEmpty());
    EXPECT_EQ(ReadConfig(MarginPath, QStringLiteral("Offset")), QStringLiteral("0"));
}

// "自动锁定时间" shows the default where nothing is stored; what is typed is
// stored, and audited, when it is whole minutes from 0 (never) to a day.
TEST_P(SetParamsTest, TheLockTimeIsWholeMinutesFromNoneToADay)
{
    const struct {
        const char* typed;
        int stored; // -1: refused, nothing written
    } cases[] = {{"5", 5}, {"x", -1}, {"1441", -1}, {"-1", -1}, {"", -1}, {"0", 0}, {"1440", 1440}};
    // Holds what each new dialog should show: the default first, then each accepted value in turn.
    int before = DefaultLockMinutes;
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed);
        MessageBox::ClearShown();
        auto dialog = Open();
        QLineEdit* field = Edit(*dialog, "TxtLockTime");
        EXPECT_EQ(field->text(), QString::number(before));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(typed));
        QTest::mouseClick(Find<QPushButton>(*dialog, "BtnSave"), Qt::LeftButton);
        // -2 matches no case, so a read that leaves it untouched cannot pass.
        int minutes = -2;
        ASSERT_TRUE(ReadLockMinutes(db(), minutes));
        EXPECT_EQ(minutes, stored < 0 ? before : stored);
        EXPECT_EQ(MessageBox::ShownTexts().value(0),
                  stored < 0
                      ? QStringLiteral("自动锁定时间必须是0到1440之间的整数（分钟），0为不锁定!")
                      : QStringLiteral("参数保存成功!"));
        // A refused value leaves focus in the lock field for correction.
        EXPECT_EQ(dialog->focusWidget() == field, stored < 0);
        before = stored < 0 ? before : stored;
    }
    const QStringList audited = Audited().filter(QStringLiteral("自动锁定时间"));
    // Only accepted changes are audited, each with its previous value. The first entry starts from
    // 10, the value shown before anything was stored.
    EXPECT_EQ(audited, QStringList({"设置参数 自动锁定时间：10 → 5", "设置参数 自动锁定时间：5 → 0",
                                    "设置参数 自动锁定时间：0 → 1440"}));
}

TEST_P(SetParamsTest, TheDueRulesShowTheirDefaultsAndStoreWhatIsTyped)
{
    auto dialog = Open();
    // The due rule defaults shown when nothing is stored.
    const std::pair<const char*, const char*> shown[] = {
        {"TxtHighFever", "39.0"}, {"TxtHighFeverTimes", "6"},   {"TxtFever", "37.5"},
        {"TxtFeverDays", "3"},    {"TxtFeverTimes", "4"},       {"TxtPostOpDays", "3"},
        {"TxtPostOpTimes", "4"},  {"TxtNewAdmissionDays", "3"}, {"TxtNewAdmissionTimes", "4"},
        {"TxtRoutineTimes", "2"},
    };
    for (const auto& [name, text] : shown)
        EXPECT_EQ(Edit(*dialog, name)->text(), QString::fromUtf8(text)) << name;
    EXPECT_EQ(Find<QComboBox>(*dialog, "CBoxDefaultRoute")->currentText(), QStringLiteral("腋表"));

    // Selecting all and then typing replaces the field's text through key events.
    const auto type = [&](const char* name, const QString& text) {
        Edit(*dialog, name)->selectAll();
        QTest::keyClicks(Edit(*dialog, name), text);
    };
    // A value no rule can use: said, focused, and nothing written at all.
    type("TxtFeverTimes", QStringLiteral("3"));
    Edit(*dialog, "TxtValue")->setText(QStringLiteral("6"));
    Click(*dialog, "BtnSave");
    // 3 is not an accepted fever count. The message lists the counts that are, and even the start
    // time entered with it is not written.
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{QStringLiteral("保存数据失败，错误原因：发热测量次数应为0、1、2、4或6")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), Edit(*dialog, "TxtFeverTimes"));
    EXPECT_TRUE(StartTimeRows().isEmpty());

    MessageBox::ClearShown();
    type("TxtFeverTimes", QStringLiteral("6"));
    type("TxtHighFever", QStringLiteral("38.6"));
    Find<QComboBox>(*dialog, "CBoxDefaultRoute")->setCurrentText(QStringLiteral("口表"));
    Click(*dialog, "BtnSave");
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("参数保存成功!")});
    DueParameters stored;
    ASSERT_TRUE(ReadDueParameters(db(), stored));
    EXPECT_EQ(stored.FeverTimes, 6);
    EXPECT_EQ(stored.HighFever, 38.6);
    EXPECT_EQ(stored.DefaultRoute, QStringLiteral("口表"));
    EXPECT_EQ(StartTimeRows(), QStringList{QStringLiteral("6")});
    // Only what changed is audited.
    EXPECT_TRUE(
        Audited().contains(QStringLiteral("设置参数 应测规则：高热体温阈值 39.0 → "
                                          "38.6，发热测量次数 4 → 6，默认测温方式 腋表 → 口表")))
        << Audited().join(u'\n').toStdString();

    // A reopened dialog shows the stored due rules instead of the defaults.
    auto again = Open();
    EXPECT_EQ(Edit(*again, "TxtHighFever")->text(), QStringLiteral("38.6"));
    EXPECT_EQ(Find<QComboBox>(*again, "CBoxDefaultRoute")->currentText(), QStringLiteral("口表"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SetParamsTest, test::AllEngines(), test::EngineName);

// Any text that is not a whole number from 0 to 23 gives 2, the same start hour the dialog hands
// back when nothing is stored.
TEST(SystemParameters, StartHourIsAWholeHourOfTheDay)
{
    const std::pair<const char*, int> cases[] = {{"0", 0},  {"4", 4}, {"23", 23}, {"24", 2},
                                                 {"-1", 2}, {"", 2},  {"abc", 2}, {"4.5", 2}};
    for (const auto& [text, hour] : cases)
        EXPECT_EQ(StartHourFromText(QString::fromLatin1(text)), hour) << text;
}

} // namespace
} // namespace kelvaro
