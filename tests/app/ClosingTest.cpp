/*
 * Tests closing the main window on a local SQLite database. The first test starts the window from
 * configuration written for each case and scripts the answers to the message boxes. It then checks
 * what close() returned, whether the window stayed visible, which message texts appeared, how many
 * backup files were written and whether the chart manager was released. The second test closes
 * through the exit button and checks that the window's size and maximized state come back on the
 * next start.
 */
#include "StartupFixture.h"

#include <QDir>
#include <QToolButton>

using namespace kelvaro;
using namespace kelvaro::test;

namespace
{

const QString ExitQuestion = QStringLiteral("确认退出程序?");
const QString BackupQuestion = QStringLiteral("是否备份数据库?");
const QString BackupDone = QStringLiteral("备份数据库成功!");

// Counts files matching QMDB*.bak directly under DBBak, giving 0 when the folder is absent.
int BackupCount()
{
    return int(QDir(ProgramHome() + QStringLiteral("/DBBak"))
                   .entryList({QStringLiteral("QMDB*.bak")}, QDir::Files)
                   .size());
}

} // namespace

// The local file, so that there is something for the exit to back up.
class Closing : public StartupFixture
{
};

TEST_P(Closing, AsksFirstAndBacksTheLocalFileUpByTheBackupMode)
{
    struct Case {
        const char* what;
        const char* kind;
        const char* mode;
        // Answers are used in order: the first answers the exit question, the second answers mode
        // 3's backup question.
        std::deque<bool> answers;
        bool closes;
        QStringList shown; // after the exit question
        int backups;
    };
    // In "mode 3 asks, Yes" the answers {true, true} close the window, show the backup question
    // and then the success text, and leave one .bak file.
    const Case cases[] = {
        {"No keeps the window", "Access", "1", {false}, false, {}, 0},
        {"mode 1 backs up silently", "Access", "1", {true}, true, {}, 1},
        {"an unreadable mode is mode 1", "Access", "x", {true}, true, {}, 1},
        {"mode 2 leaves it to the timer", "Access", "2", {true}, true, {}, 0},
        {"mode 3 asks, Yes", "Access", "3", {true, true}, true, {BackupQuestion, BackupDone}, 1},
        {"mode 3 asks, No", "Access", "3", {true, false}, true, {BackupQuestion}, 0},
        {"another local kind never backs up", "Local", "1", {true}, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying DBBak before each case keeps earlier cases' backups out of this case's count.
        QDir(ProgramHome() + QStringLiteral("/DBBak")).removeRecursively();
        Configure(QStringLiteral("BaseConfig|Installation"), QStringLiteral("DatabaseKind"),
                  QString::fromUtf8(c.kind));
        Configure(QStringLiteral("BaseConfig|BackupDB"), QStringLiteral("BackupDBMode"),
                  QString::fromUtf8(c.mode));
        Start();
        ASSERT_TRUE(Ready());
        // Texts shown during start-up are dropped, so only those from the close are compared.
        MessageBox::ClearShown();
        MessageBox::SetNextAnswers(c.answers);

        EXPECT_EQ(window->close(), c.closes);
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList{ExitQuestion} + c.shown);
        EXPECT_EQ(BackupCount(), c.backups);
        // The chart manager is released exactly when the close goes through.
        EXPECT_EQ(window->session().ChartData == nullptr, c.closes);
    }
}

// The workstation keeps the window as it was left: maximized, or its size,
// in AppConfig.xml.
TEST_P(Closing, TheWindowKeepsItsSizeAndWhetherItWasMaximized)
{
    struct Case {
        const char* what;
        bool maximized;
    };
    for (const Case c : {Case{"resized", false}, Case{"maximized", true}}) {
        SCOPED_TRACE(c.what);
        Start();
        ASSERT_TRUE(Ready());
        // The window is resized before it is maximized, so its normal geometry is 1234x777 in both
        // cases.
        window->resize(1234, 777);
        if (c.maximized)
            window->showMaximized();
        MessageBox::SetNextAnswers({true});
        QTest::mouseClick(Find<QToolButton>("BtnExit"), Qt::LeftButton);
        ASSERT_FALSE(window->isVisible());
        EXPECT_EQ(ReadConfig(QStringLiteral("BaseConfig"), QStringLiteral("MainWindowMaximized")),
                  c.maximized ? QStringLiteral("1") : QStringLiteral("0"));

        Start();
        ASSERT_TRUE(Ready());
        // (The offscreen platform shows no window maximized at its start.)
        window->showNormal();
        EXPECT_EQ(window->size(), QSize(1234, 777));
        MessageBox::SetNextAnswers({true});
        window->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Local, Closing, testing::Values(Engine::SQLite), EngineName);
