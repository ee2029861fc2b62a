/*
 * Tests the maintenance routines on a fresh SQLite database that starts with the schema only:
 * backup file names, backup copies, in-place compaction and the timed backup check. The fixture
 * adds rows to tblSectionInfo with AddSections and counts them either through its own connection
 * or through a separate connection opened on a file. That lets a test compare what a file on disk
 * holds with what the open session sees. Every backup and compaction works under the fresh
 * database's directory, home(), and the fixed time when makes every backup name known in advance.
 */
#include "Engines.h"

#include "db/Maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kelvaro;
using kelvaro::test::FreshDatabase;

namespace
{

// The fixed instant appears in backup names as 20150307080509, year down to second with no
// separators, as the first test expects.
const QDateTime when(QDate(2015, 3, 7), QTime(8, 5, 9));

class MaintenanceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        KELVARO_FRESH_DATABASE_OR_SKIP(fresh, Engine::SQLite, FreshDatabase::Contents::Schema);
    }

    void AddSections(int count)
    {
        // All inserts share one transaction, so even 2000 rows cost a single commit; a failing
        // assert returns from the function before Commit.
        ASSERT_TRUE(fresh.db().Transaction());
        // Names run 内科0, 内科1 and so on, so every row differs; SerialNo is left to the database to
        // fill.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(fresh.db().Exec(
                QStringLiteral("insert into tblSectionInfo(SectionName) values('内科%1')").arg(i)));
        ASSERT_TRUE(fresh.db().Commit());
    }

    static int SectionCount(Database& db)
    {
        Rows rows;
        EXPECT_TRUE(db.Select(QStringLiteral("select count(*) as n from tblSectionInfo"), rows));
        // -1 marks a failed or empty query, so a count check fails with a value no real count has
        // instead of passing on 0.
        return rows.empty() ? -1 : rows.front().text(QStringLiteral("n")).toInt();
    }

    static int SectionsIn(const QString& file)
    {
        // Only the file is set, and the count comes from a new connection, so it proves the file
        // itself holds the rows and not just an open session.
        ConnectionSettings settings;
        settings.file = file;
        Database copy;
        EXPECT_TRUE(copy.Open(settings));
        return SectionCount(copy);
    }

    QString home() const { return fresh.dir(); }

    FreshDatabase fresh;
};

TEST_F(MaintenanceTest, BackupNamesCarryTheSecondAndTheMarker)
{
    // Backups go to DBBak under the home directory, named QMDB plus the time to the second; a true
    // flag adds the 删除备份 marker before .bak.
    EXPECT_EQ(BackupFileName(QStringLiteral("/h"), false, when),
              QStringLiteral("/h/DBBak/QMDB20150307080509.bak"));
    EXPECT_EQ(BackupFileName(QStringLiteral("/h"), true, when),
              QStringLiteral("/h/DBBak/QMDB20150307080509[删除备份].bak"));
}

TEST_F(MaintenanceTest, BackupOfTheSameSecondReplacesTheEarlierFile)
{
    // Three backups in one second: the second replaces the first under the same name, and the
    // marked backup is a separate file.
    AddSections(1);
    QString first;
    ASSERT_TRUE(BackupDatabase(false, first, nullptr, home(), when));
    AddSections(2);
    QString later;
    QString error;
    ASSERT_TRUE(BackupDatabase(false, later, &error, home(), when)) << error.toStdString();
    QString marked;
    ASSERT_TRUE(BackupDatabase(true, marked, nullptr, home(), when));

    const QStringList files = QDir(home() + QStringLiteral("/DBBak")).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList({QStringLiteral("QMDB20150307080509.bak"),
                                  QStringLiteral("QMDB20150307080509[删除备份].bak")}));
    // One section before the first backup plus two later makes 3; had the earlier file been kept,
    // this would read 1.
    EXPECT_EQ(SectionsIn(later), 3);
    EXPECT_EQ(SectionsIn(marked), 3);
}

TEST_F(MaintenanceTest, BackupWithoutDatabaseFileFailsInTheCopy)
{
    fresh.db().Close();
    // With the database closed and its file removed, the backup has nothing to copy.
    ASSERT_TRUE(QFile::remove(fresh.settings().file));
    QString file;
    // Preparing the backup name still succeeds, so it is the copy step that must report the
    // failure.
    ASSERT_TRUE(PrepareBackupFile(false, file, nullptr, home(), when));
    EXPECT_FALSE(CopyDatabase(file, nullptr, home()));
    // The failed copy must not leave an empty database at the old path, which opening a missing
    // SQLite file would create.
    EXPECT_FALSE(QFileInfo::exists(fresh.settings().file)) << "no empty database is made";
}

TEST_F(MaintenanceTest, CompactionReplacesTheFileAndReconnects)
{
    // 2000 rows with all but the first five deleted leave free pages in the file, so compaction
    // has something to shrink.
    AddSections(2000);
    ASSERT_TRUE(fresh.db().Exec(QStringLiteral("delete from tblSectionInfo where SerialNo > 5")));
    const qint64 before = QFileInfo(fresh.settings().file).size();

    QString error;
    EXPECT_TRUE(CompactAccessFile(fresh.db(), &error, home())) << error.toStdString();
    EXPECT_TRUE(fresh.db().IsOpen());
    EXPECT_LT(QFileInfo(fresh.settings().file).size(), before);
    // Compaction must leave no Temp_QMDB.mdb file behind in the home directory.
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Temp_QMDB.mdb")));
    EXPECT_EQ(SectionCount(fresh.db()), 5);
}

// The file is compacted in place: an old temporary file of the earlier way is
// neither in the way nor touched.
TEST_F(MaintenanceTest, LeftoverTemporaryFileIsLeftAlone)
{
    AddSections(3);
    QFile leftover(home() + QStringLiteral("/Temp_QMDB.mdb"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly)); // even an empty one
    leftover.close();

    // Two runs show the leftover file blocks neither the first compaction nor a repeated one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        EXPECT_TRUE(CompactAccessFile(fresh.db(), &error, home())) << error.toStdString();
        EXPECT_TRUE(fresh.db().IsOpen());
        EXPECT_EQ(SectionCount(fresh.db()), 3);
    }
    // Still empty: compaction neither wrote to the leftover nor replaced it.
    EXPECT_EQ(QFileInfo(leftover).size(), 0);
}

// A second program on the same file saves days before, between and after
// compactions of the first: every day stays and every save works.
TEST_F(MaintenanceTest, CompactionWhileAnotherProgramSavesLosesNothing)
{
    // This second connection on the same file is the other program; it stays open across every
    // compaction and must keep saving.
    Database other;
    QString error;
    ASSERT_TRUE(other.Open(fresh.settings(), &error)) << error.toStdString();
    const auto save = [&other](int day) {
        QString why;
        const bool saved =
            other.Transaction(&why) &&
            other.Exec(
                QStringLiteral("insert into tblSectionInfo(SectionName) values('日%1')").arg(day),
                &why) &&
            other.Commit(&why);
        EXPECT_TRUE(saved) << "day " << day << ": " << why.toStdString();
    };
    AddSections(500);
    // 500 rows, then all deleted, give compaction space to reclaim while the table starts empty,
    // so the counts below are only the saved days.
    ASSERT_TRUE(fresh.db().Exec(QStringLiteral("delete from tblSectionInfo")));
    // Days 1 to 3 are saved before each compaction and 11 to 13 after, six rows in all.
    for (int day = 1; day <= 3; ++day) {
        save(day);
        EXPECT_TRUE(CompactAccessFile(fresh.db(), &error, home())) << error.toStdString();
        save(10 + day);
    }
    EXPECT_EQ(SectionCount(other), 6);
    EXPECT_EQ(SectionCount(fresh.db()), 6);
    // A third connection on the file confirms the six rows reached disk and are not only visible
    // to the open sessions.
    EXPECT_EQ(SectionsIn(fresh.settings().file), 6);
}

// The expected results fit a backup being due when 17:30:00 falls after the previous tick and at
// or before the current one. So a late tick still catches the minute, and a tick at 17:30:00
// itself counts only once. A first field of 1 instead of 2 gives no backup even at the right
// minute.
TEST(TimedBackup, IsDueOnceWhenTheBackupMinuteBegins)
{
    const BackupSchedule daily{2, 17, 30};
    const QDate day(2015, 3, 7);
    // dayOffset lets the midnight case put the previous tick on the day before.
    const auto at = [day](int h, int m, int s, int dayOffset = 0) {
        return QDateTime(day.addDays(dayOffset), QTime(h, m, s));
    };
    struct Case {
        const char* name;
        BackupSchedule schedule;
        QDateTime previous, now;
        bool due;
    };
    const Case cases[] = {
        {"tick in the minute", daily, at(17, 29, 30), at(17, 30, 30), true},
        {"next tick in the same minute", daily, at(17, 30, 0), at(17, 30, 59), false},
        {"late tick after the minute", daily, at(17, 29, 59), at(17, 31, 1), true},
        {"before the minute", daily, at(17, 28, 30), at(17, 29, 30), false},
        {"after the minute", daily, at(17, 30, 30), at(17, 31, 30), false},
        {"midnight", BackupSchedule{2, 0, 0}, at(23, 59, 30, -1), at(0, 0, 30), true},
        {"other mode", BackupSchedule{1, 17, 30}, at(17, 29, 30), at(17, 30, 30), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimedBackupDue(c.schedule, c.previous, c.now), c.due) << c.name;
}

} // namespace
