/*
 * Drives the maintenance menu's backup action (N5) and compaction action (N7) on a started window.
 * Each case checks the message boxes the action shows, the files it leaves in the program home and
 * the audit lines it writes. The fixture clears the boxes shown during start-up, so each case sees
 * only its own. Between triggers, cases break the program home to reach the failure paths: a plain
 * file where the backup folder goes, or the database file deleted. The suite runs on SQLite only.
 */
#include "StartupFixture.h"
#include "db/Maintenance.h"
#include "support/AuditLines.h"
#include "support/FileModes.h"

#include <QAction>
#include <QDir>
#include <QFile>

using namespace kelvaro;
using namespace kelvaro::test;

namespace
{

// Compared by full text because the failing backup must show exactly this one box.
const QString BackupFailed = QStringLiteral("备份数据库失败，请重试!");

// Opening with WriteOnly creates an empty file, and QFile closes it when it goes out of scope. A
// failed ASSERT here returns only from Touch, so the calling test goes on after the failure is
// recorded.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

// Starts the window with the fixture's default login and requires it to be ready before any case
// triggers a menu action.
class MaintenanceMenu : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // A skipped or fatally failed base set-up leaves no program home to start from, so Start
        // must not run.
        if (IsSkipped() || HasFatalFailure())
            return;
        Start();
        ASSERT_TRUE(Ready());
        // Start-up may show boxes of its own, and the cases compare the whole list of shown texts.
        MessageBox::ClearShown();
    }
    QString Home(const QString& name) const { return ProgramHome() + QLatin1Char('/') + name; }
};

// The copy stands alone in DBBak, its owner's alone, whatever the umask.
TEST_P(MaintenanceMenu, BackupReportsItsOutcome)
{
    const UsualUmask usualUmask;
    Find<QAction>("N5")->trigger();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("备份数据库成功!")});
    const QDir folder(Home(QStringLiteral("DBBak")));
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed too, so a dot-file left beside the copy also breaks the count of 1;
    // the message names every file found.
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    EXPECT_EQ(folder.filePath(files.front()), NewestBackupFile());
    // Mode 0600 means read and write for the owner only.
    EXPECT_EQ(Mode(folder.filePath(files.front())), 0600);
    EXPECT_EQ(MessageBox::ShownBoxes().front().informative, NewestBackupFile())
        << "the message says where the copy went";

    // A file where the backup folder belongs: the copy cannot even begin.
    MessageBox::ClearShown();
    // The existing folder and the copy in it are removed first, so that a plain file can take the
    // folder's name.
    ASSERT_TRUE(QDir(Home(QStringLiteral("DBBak"))).removeRecursively());
    Touch(Home(QStringLiteral("DBBak")));
    Find<QAction>("N5")->trigger();
    // A single box means the failure is reported once, with no success box after it.
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1u);
    EXPECT_EQ(MessageBox::ShownBoxes().front().text, BackupFailed);
}

TEST_P(MaintenanceMenu, CompactionReportsItsOutcomeAndReconnects)
{
    Find<QAction>("N7")->trigger();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("压缩数据库成功!")});
    // After compaction the connection must be open again, and the select proves it can be used,
    // not only that it is flagged open.
    EXPECT_TRUE(window->session().DBConnect.IsOpen());
    Rows rows;
    EXPECT_TRUE(window->session().DBConnect.Select(
        QStringLiteral("select count(*) from tblUserInfo"), rows));

    // The database file gone from under the window: neither compacted nor reopened.
    MessageBox::ClearShown();
    ASSERT_TRUE(QFile::remove(Home(QStringLiteral("QMDB.mdb"))));
    Find<QAction>("N7")->trigger();
    // Only the first two texts are compared: the compaction failure and then the failed reconnect,
    // in that order.
    EXPECT_EQ(MessageBox::ShownTexts().mid(0, 2),
              QStringList({QStringLiteral("压缩数据库失败，请重试!"),
                           QStringLiteral("连接数据库失败，请确认数据库文件存在!")}));
    EXPECT_FALSE(window->session().DBConnect.IsOpen());
    // The failed reconnect must not create a new database file in place of the deleted one.
    EXPECT_FALSE(QFile::exists(Home(QStringLiteral("QMDB.mdb")))) << "no empty database is made";
}

TEST_P(MaintenanceMenu, BackupAndCompactionAreAudited)
{
    Find<QAction>("N5")->trigger();
    Find<QAction>("N7")->trigger();
    // The first of the three audit lines is not checked here. Backup and compaction follow it, in
    // the order they were triggered.
    const QStringList audited = AuditLines(db, QStringLiteral("admin"));
    ASSERT_EQ(audited.size(), 3) << audited.join(u'\n').toStdString();
    // The audited backup path uses native separators, so it differs from NewestBackupFile only on
    // platforms whose separator is not '/'.
    EXPECT_EQ(audited[1],
              QStringLiteral("备份数据库 成功：") + QDir::toNativeSeparators(NewestBackupFile()));
    EXPECT_EQ(audited[2], QStringLiteral("压缩数据库 成功：QMDB.mdb"));
}

INSTANTIATE_TEST_SUITE_P(Local, MaintenanceMenu, testing::Values(Engine::SQLite), EngineName);
