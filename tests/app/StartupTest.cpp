/*
 * Checks what the main window's start-up does by showing a real TF_Main through StartupFixture's
 * scripted screen, then reading its session values, its controls and the message boxes it showed.
 * The Startup suite runs against every engine, from a database made as init-db makes one.
 * StartupSettings writes AppConfig.xml entries before each start and runs on SQLite only.
 * StartupWithoutDatabase builds its own empty program home, so no database can be reached. Each
 * loop pass starts a new window, and the assignment in Start destroys the one before it; each pass
 * then compares MessageBox::ShownTexts with what that start should have said.
 */
#include "StartupFixture.h"

#include "cli/DemoData.h"
#include "common/DaysBefore.h"
#include "common/Scramble.h"
#include "db/Dialect.h"
#include "db/NewAppConfig.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace kelvaro;
using namespace kelvaro::test;

namespace
{
// The text start-up shows when it cannot reach the database; the no-database cases expect it last,
// after any explanation of a missing file.
const QString NoConnection = QStringLiteral("连接数据库服务器失败，请重试!");
const QString NoPrinter = QStringLiteral("没有安装打印机，不能打印，请安装打印机!");

// What start-up may say besides its failures: the printer warning, on a
// machine without printers.
QStringList ExpectedWarnings()
{
    // Depends on the test machine: with no printer installed, each successful start shows the
    // printer warning as its one message. The cases therefore compare against this list rather
    // than an empty one.
    return QPrinterInfo::availablePrinterNames().isEmpty() ? QStringList{NoPrinter} : QStringList{};
}
} // namespace

// Empty subclass, so the suite has its own name for TEST_P and INSTANTIATE_TEST_SUITE_P;
// StartupFixture does all the set-up.
class Startup : public StartupFixture
{
};

TEST_P(Startup, OnlyTheAdministratorGetsTheAdministratorsControls)
{
    struct Case {
        const char* code;
        const char* password;
        bool admin;
        const char* section;
    };
    // Login codes are compared without regard to case: "ADMIN" with the admin password still gets
    // the administrator's controls, and the session keeps the code lowered, as "admin".
    for (const Case& c : {Case{"admin", "admin", true, ""}, Case{"ADMIN", "admin", true, ""},
                          Case{"nurse1", "123456", false, "内科"}}) {
        SCOPED_TRACE(c.code);
        Start(QString::fromUtf8(c.code), QString::fromUtf8(c.password));
        ASSERT_TRUE(Ready());
        EXPECT_EQ(window->session().UserNumber, QString::fromUtf8(c.code).toLower());
        EXPECT_EQ(window->session().UserSection, QString::fromUtf8(c.section));
        // isHidden reads the button's own hidden flag, so the check does not depend on whether the
        // button's tool bar is on screen.
        EXPECT_EQ(!Find<QToolButton>("BtnBaseInfo")->isHidden(), c.admin);
        EXPECT_EQ(Find<QAction>("N12")->isVisible(), c.admin);
        EXPECT_EQ(Find<QAction>("N13")->isVisible(), c.admin);
        // The chart data records the logged-in code as its operator, in the same lowered form as
        // UserNumber.
        EXPECT_EQ(window->session().ChartData->Operator, window->session().UserNumber);
        EXPECT_EQ(MessageBox::ShownTexts(), ExpectedWarnings());
        // Shown texts are cleared before the next pass; otherwise the next comparison would also
        // see this start's warning.
        MessageBox::ClearShown();
    }
}

// The database kind decides the database menu, the dialect and the status bar.
TEST_P(Startup, DatabaseKindChoosesMenusDialectAndStatusBar)
{
    Start();
    ASSERT_TRUE(Ready());
    // Every engine except SQLite counts as a server here: N9 shows and N7 and N5 hide on servers,
    // and the reverse holds on SQLite.
    const bool server = GetParam() != Engine::SQLite;
    EXPECT_EQ(window->session().DatabaseKind, fresh.kind());
    EXPECT_EQ(Find<QAction>("N9")->isVisible(), server);
    EXPECT_EQ(Find<QAction>("N7")->isVisible(), !server);
    EXPECT_EQ(Find<QAction>("N5")->isVisible(), !server);
    // Server engines read patients through ViewInPatientInfo and quote dates with "'"; SQLite
    // reads tblInPatientInfo and quotes dates with "#", as the tree statement test also shows.
    EXPECT_EQ(window->session().PatientSource,
              server ? QStringLiteral("ViewInPatientInfo") : QStringLiteral("tblInPatientInfo"));
    EXPECT_EQ(window->session().DateQuote, server ? QStringLiteral("'") : QStringLiteral("#"));
    // The connection's dialect must agree with the session's patient source, so that queries built
    // from either one name the same table or view.
    EXPECT_EQ(window->session().DBConnect.dialect().PatientSource, window->session().PatientSource);

    EXPECT_EQ(Find<QLabel>("StatusPanel0")->text(), server
                                                        ? QStringLiteral("当前数据库：【网络版】")
                                                        : QStringLiteral("当前数据库：【单机版】"));
    // Panel 1 needs only some text, and panel 2 must stay empty after a start.
    EXPECT_FALSE(Find<QLabel>("StatusPanel1")->text().isEmpty());
    EXPECT_TRUE(Find<QLabel>("StatusPanel2")->text().isEmpty());
    if (server) {
        // On servers both the session and panel 3 take the server and database names from the
        // fresh database's settings.
        EXPECT_EQ(window->session().ServerName, fresh.settings().ServerName);
        EXPECT_EQ(Find<QLabel>("StatusPanel3")->text(),
                  QStringLiteral("服务器：【") + fresh.settings().ServerName +
                      QStringLiteral("】  数据库：【") + fresh.settings().DBName +
                      QStringLiteral("】"));
    } else {
        // On SQLite, panel 3 names the local database file instead of a server.
        EXPECT_EQ(Find<QLabel>("StatusPanel3")->text(), QStringLiteral("本机数据库文件 QMDB.mdb"));
    }
}

TEST_P(Startup, TakesStartHourAndPrintModeFromTheDatabase)
{
    // Both items are changed in the database before the start, so the session can only get 6 and 2
    // by reading tblSystemConfig. Its defaults, 2 and 1 as U_MainTest shows, differ from both.
    ASSERT_TRUE(db.Exec(QStringLiteral(
        "update tblSystemConfig set ItemValue='6' where ItemName='体温单起始时间'")));
    ASSERT_TRUE(db.Exec(QStringLiteral(
        "update tblSystemConfig set ItemValue='2' where ItemName='体温单打印模式'")));
    Start();
    ASSERT_TRUE(Ready());
    EXPECT_EQ(window->session().StartHour, 6);
    EXPECT_EQ(window->session().PrintMode, 2);
}

// The filters of the last month, the list and tree of its patients, and the
// chart manager with the hospital's title, ready for the first chart.
TEST_P(Startup, FillsFiltersListsAndTheChartManager)
{
    QString error;
    // Demo data dated now puts patients inside the last month, so the list and the tree have rows
    // to show.
    ASSERT_TRUE(AddDemoData(db, QDateTime::currentDateTime(), &error)) << error.toStdString();
    Start();
    ASSERT_TRUE(Ready());

    const QDate today = QDate::currentDate();
    // The filters of the list (DTBegin/DTEnd) and of the tree (DTBegin2/DTEnd2) both open on the
    // 30 days that end today.
    const QDate monthAgo = DaysBefore(QDateTime::currentDateTime(), 30).date();
    EXPECT_EQ(Find<QDateEdit>("DTBegin")->date(), monthAgo);
    EXPECT_EQ(Find<QDateEdit>("DTBegin2")->date(), monthAgo);
    EXPECT_EQ(Find<QDateEdit>("DTEnd")->date(), today);
    EXPECT_EQ(Find<QDateEdit>("DTEnd2")->date(), today);

    ASSERT_NE(Find<QTableView>("PatientList")->model(), nullptr);
    EXPECT_GT(Find<QTableView>("PatientList")->model()->rowCount(), 0);
    // More than one entry means sections from the demo data were added to the combo box.
    EXPECT_GT(Find<QComboBox>("CBoxSectionList")->count(), 1);
    EXPECT_GT(Find<QTreeWidget>("PatientTreeView")->topLevelItemCount(), 0);

    // The title is stored scrambled; unscrambled, it is the hospital name given in SetUp followed
    // by "体温单".
    EXPECT_EQ(Unscramble(window->session().ChartData->Title), QStringLiteral("测试医院体温单"));
    // No patient is chosen yet, so the patient ID is empty, while the printer and the bitmap
    // already exist.
    EXPECT_TRUE(window->session().ChartData->PatientID.isEmpty());
    EXPECT_NE(window->session().ChartPrinter, nullptr);
    EXPECT_FALSE(window->session().ChartBitmap.isNull());
}

// A database made before the program kept its indexes, whose lists grow slow
// with the years, gets them at the first start on it.
TEST_P(Startup, GivesAnOlderDatabaseTheIndexesItLacks)
{
    // Every index the program keeps is dropped first, so the start is the only thing that can
    // bring them back.
    for (const QString& name : ProgramIndexNames())
        ASSERT_TRUE(db.Exec(QStringLiteral("drop index ") + name));
    Start();
    ASSERT_TRUE(Ready());
    const QStringList names = IndexNames(db);
    for (const QString& name : ProgramIndexNames())
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    // Making the indexes must add no message beyond the usual printer warning.
    EXPECT_EQ(MessageBox::ShownTexts(), ExpectedWarnings());
}

TEST_P(Startup, CancelledLoginEndsTheProgramWithoutAWord)
{
    // Rejecting every dialog cancels the login. StartMainWindow is called directly here because
    // Start would answer the login.
    screen.onModal = [](QDialog&) { return int(QDialog::Rejected); };
    window = screen.StartMainWindow();
    EXPECT_TRUE(window->ProgramEnding());
    // Only the login dialog ran; no settings dialog appears, since the database was reachable.
    EXPECT_EQ(screen.modalDialogs, QStringList{QStringLiteral("F_Login")});
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_EQ(window->session().ChartData, nullptr);
    EXPECT_TRUE(Find<QToolButton>("BtnBaseInfo")->isHidden());
    // Ending the program asks nothing and backs nothing up.
    EXPECT_TRUE(window->close());
    // Closing after a cancelled login must neither ask a question nor report anything.
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

// Runs every Startup case once per engine from AllEngines, each named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, Startup, AllEngines(), EngineName);

class StartupSettings : public StartupFixture
{
};

// Missing or unreadable values fall back to their defaults; only the daily
// backup mode starts the minute timer.
TEST_P(StartupSettings, TakesBackupPrinterAndOffsetsFromTheConfiguration)
{
    // The raw strings written to the configuration, then the values the session should hold after
    // the start.
    struct Case {
        const char* mode;
        const char* time;
        const char* offset;
        int backupMode;
        std::optional<int> hour, minute;
        int offsetValue;
    };
    // Traced cases: mode "2" with "08:05" or "8:5" gives 8 and 5, while an empty time or "25:99"
    // falls back to 17:30. Any other mode leaves hour and minute empty even when a time is given.
    // The mode "x" or "" becomes 1, "3" stays 3. The offset "x" or "" becomes 0, and "-3" stays
    // negative.
    const Case cases[] = {
        {"1", "08:05", "12", 1, std::nullopt, std::nullopt, 12},
        {"", "", "", 1, std::nullopt, std::nullopt, 0},
        {"x", "", "-3", 1, std::nullopt, std::nullopt, -3},
        {"3", "", "x", 3, std::nullopt, std::nullopt, 0},
        {"2", "", "0", 2, 17, 30, 0},
        {"2", "08:05", "0", 2, 8, 5, 0},
        {"2", "8:5", "0", 2, 8, 5, 0},
        {"2", "25:99", "0", 2, 17, 30, 0},
    };
    const QString backup = QStringLiteral("BaseConfig|BackupDB");
    const QString margin = QStringLiteral("BaseConfig|Margin");
    // Every entry is rewritten on each pass, so no case inherits the previous case's values.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.time + " " + c.offset);
        Configure(backup, QStringLiteral("BackupDBMode"), QString::fromUtf8(c.mode));
        Configure(backup, QStringLiteral("AutoBackupTime"), QString::fromUtf8(c.time));
        Configure(margin, QStringLiteral("Offset"), QString::fromUtf8(c.offset));
        // TitleOffset and the printer stay the same across cases; only the reading of them is
        // checked.
        Configure(margin, QStringLiteral("TitleOffset"), QStringLiteral("7"));
        Configure(QStringLiteral("BaseConfig|Printer"), QStringLiteral("Value"),
                  QStringLiteral("病房打印机"));
        Start();
        ASSERT_TRUE(Ready());
        EXPECT_EQ(window->session().BackupMode, c.backupMode);
        EXPECT_EQ(window->session().BackupHour, c.hour);
        EXPECT_EQ(window->session().BackupMinute, c.minute);
        // The minute timer runs only in mode 2, but its interval is 60000 ms in every mode.
        EXPECT_EQ(Find<QTimer>("BackDBTime")->isActive(), c.backupMode == 2);
        EXPECT_EQ(Find<QTimer>("BackDBTime")->interval(), 60000);
        EXPECT_EQ(window->session().Offset, c.offsetValue);
        EXPECT_EQ(window->session().TitleOffset, 7);
        EXPECT_EQ(window->session().PrinterName, QStringLiteral("病房打印机"));
    }
}

// These settings come from the configuration file, not the database, so one local engine is
// enough.
INSTANTIATE_TEST_SUITE_P(Local, StartupSettings, testing::Values(Engine::SQLite), EngineName);

// Without a database to reach, the settings dialog is the only way on;
// cancelling it ends the program before the login. A missing local file is
// named first, with the newest backup to restore it from.
TEST(StartupWithoutDatabase, CancelledSettingsDialogEndsTheProgram)
{
    struct Case {
        const char* what;
        const char* kind;
        QStringList backups; // in DBBak
        QString said;        // before the dialog, after "本地数据库文件 <file> 不存在。"
    };
    // With backups, the expected text names the file whose name carries the latest timestamp,
    // 20261103080000, although it is not the last file written; its bracketed suffix does not
    // exclude it. The server kind gets no explanation, only the connection failure.
    const Case cases[] = {
        {"missing QMDB.mdb",
         "Access",
         {},
         QStringLiteral("备份目录中也没有备份文件，请与系统管理员联系。")},
        {"missing QMDB.mdb with backups",
         "Access",
         {QStringLiteral("QMDB20261101080000.bak"),
          QStringLiteral("QMDB20261103080000[删除备份].bak"),
          QStringLiteral("QMDB20261102080000.bak")},
         QStringLiteral(
             "最新的备份文件是 %1/DBBak/QMDB20261103080000[删除备份].bak，可以把它复制为 "
             "%1/QMDB.mdb 后重新启动程序。")},
        {"server kind with nothing stored", "PostgreSQL", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass gets a fresh temporary home and enters it. The saved directory is restored at
        // the end of the pass, before QTemporaryDir removes the folder.
        QTemporaryDir home;
        const QString savedDirectory = QDir::currentPath();
        ASSERT_TRUE(EnterProgramHome(home.path()));
        // Only the configuration is created, with no database file, so an Access kind finds
        // QMDB.mdb missing.
        ASSERT_TRUE(CreateAppConfig(QString::fromUtf8(c.kind), QStringLiteral("测试医院")));
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("DBBak")));
        for (const QString& backup : c.backups) {
            QFile file(home.filePath(QStringLiteral("DBBak/") + backup));
            // Opening for writing creates an empty file; only its name matters.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        {
            // This block makes the window, declared after the screen, be destroyed first; the
            // screen then restores the previous modal handler before the file check below.
            ScriptedScreen screen;
            QStringList saidBeforeDialog;
            // Records what had been shown when the dialog opened, which proves the explanation
            // comes before the settings dialog.
            screen.onModal = [&saidBeforeDialog](QDialog&) {
                saidBeforeDialog = MessageBox::ShownTexts();
                return int(QDialog::Rejected);
            };
            const auto window = screen.StartMainWindow();
            EXPECT_EQ(screen.modalDialogs, QStringList{QStringLiteral("TF_DBConfig")});
            // Built from ProgramHome with native separators, so the expected paths match what the
            // program writes on this platform. For a missing file, the "不存在" sentence and the
            // case's text form one message.
            const QStringList explained =
                c.said.isEmpty() ? QStringList{}
                                 : QStringList{QStringLiteral("本地数据库文件 %1/QMDB.mdb 不存在。")
                                                   .arg(QDir::toNativeSeparators(ProgramHome())) +
                                               c.said.arg(QDir::toNativeSeparators(ProgramHome()))};
            EXPECT_EQ(saidBeforeDialog, explained);
            // After the dialog is cancelled, the connection failure follows as the last message.
            EXPECT_EQ(MessageBox::ShownTexts(), explained + QStringList{NoConnection});
            EXPECT_TRUE(window->ProgramEnding());
            EXPECT_FALSE(window->session().DBConnect.IsOpen());
            EXPECT_EQ(window->session().ChartData, nullptr);
        }
        // Start-up must not create the database file while failing, not even in the Access cases.
        EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("QMDB.mdb"))));
        QDir::setCurrent(savedDirectory);
    }
}
