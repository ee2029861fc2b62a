/*
 * Runs the program's backup and compact commands through the shell fixture against a home folder
 * named "h", and checks what each prints, its exit code and what it leaves in h/DBBak. Pad grows
 * the home's database with random rows so that a copy takes long enough to kill mid-write and is
 * too big for a 1 MiB file limit or a 2 MiB disk. WholeCopy then opens a copy and checks that it
 * is sound and holds every padding row. SmallDisk mounts that small disk over DBBak only where the
 * user may mount. Tests that need a database call InitHome first; the failure test makes only the
 * folder.
 */
#include "db/Database.h"
#include "db/Maintenance.h"
#include "support/FileModes.h"
#include "support/ShellFixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <sys/resource.h>

namespace kelvaro
{
namespace
{

using test::Outcome;

class MaintenanceCommand : public test::ShellTest
{
protected:
    Outcome InHome(const QStringList& args)
    {
        // Every command gets the relative home "h", so the files the tests look for through
        // Path("h/...") are the ones the command writes.
        return Type(QStringList{QStringLiteral("--home"), QStringLiteral("h")} + args);
    }

    // Adds `megabytes` rows of a mebibyte of random bytes to the home's database.
    void Pad(int megabytes)
    {
        // Opens the home's database file directly rather than through a command, so the padding is
        // in place before any backup runs.
        ConnectionSettings settings;
        settings.file = Path(QStringLiteral("h/QMDB.mdb"));
        Database db;
        QString error;
        ASSERT_TRUE(db.Open(settings, &error)) << error.toStdString();
        // WholeCopy counts rows in this table, so a copy with the right count must have been taken
        // after the padding.
        ASSERT_TRUE(db.Exec(QStringLiteral("create table Pad(Bytes blob)"), &error));
        // The recursive query yields the numbers 1 to `megabytes`, and each number inserts one
        // randomblob of 1048576 bytes; Pad(80) thus adds 80 rows, about 80 MiB of data that does
        // not repeat.
        ASSERT_TRUE(
            db.Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 "
                                   "from n where i < %1) insert into Pad select "
                                   "randomblob(1048576) from n")
                        .arg(megabytes),
                    &error))
            << error.toStdString();
    }

    // Whether `file` opens as a sound database holding all `rows` padding rows.
    static testing::AssertionResult WholeCopy(const QString& file, int rows)
    {
        ConnectionSettings settings;
        settings.file = file;
        Database copy;
        Rows check;
        Rows count;
        QString error;
        // A file that cannot be opened or queried fails here, with the engine's error text after
        // its path.
        if (!copy.Open(settings, &error) ||
            !copy.Select(QStringLiteral("pragma integrity_check"), check, &error) ||
            !copy.Select(QStringLiteral("select count(*) as n from Pad"), count, &error))
            return testing::AssertionFailure() << file.toStdString() << ": " << error.toStdString();
        // integrity_check gives a single row reading "ok" for a sound database; an empty result
        // leaves the verdict empty, which fails.
        const QString verdict =
            check.empty() ? QString() : check.front().text(QStringLiteral("integrity_check"));
        // -1 stands for a missing count row, so it can never equal the expected row count.
        const int found = count.empty() ? -1 : count.front().text(QStringLiteral("n")).toInt();
        if (verdict != QLatin1String("ok") || found != rows)
            return testing::AssertionFailure() << file.toStdString() << ": "
                                               << verdict.toStdString() << ", " << found << " rows";
        return testing::AssertionSuccess();
    }

    QStringList BackupFolder() const
    {
        // Hidden files are listed too, so a half-written copy whose name starts with a dot still
        // counts as left behind.
        return QDir(Path(QStringLiteral("h/DBBak"))).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(MaintenanceCommand, BackupPrintsTheCopyAndCompactReportsSuccess)
{
    ASSERT_NO_FATAL_FAILURE(InitHome());
    struct Case {
        QStringList args;
        const char* name; // pattern of the copy's name in h/DBBak
    };
    // A plain backup is named QMDB, fourteen digits and .bak; with --mark, a bracketed tag comes
    // before .bak.
    const Case cases[] = {
        {{QStringLiteral("backup")}, "QMDB\\d{14}\\.bak"},
        {{QStringLiteral("backup"), QStringLiteral("--mark")}, "QMDB\\d{14}\\[删除备份\\]\\.bak"},
    };
    for (const Case& c : cases) {
        const Outcome backup = InHome(c.args);
        ASSERT_EQ(backup.exitCode, 0) << backup;
        // The command prints the copy's path on stdout; trimmed drops the trailing newline.
        const QString file = backup.out.trimmed();
        // Comparing absolute paths lets a relative printed path still match the home's DBBak
        // folder.
        EXPECT_EQ(QFileInfo(file).absolutePath(),
                  QFileInfo(Path(QStringLiteral("h/DBBak"))).absoluteFilePath());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1$").arg(QString::fromUtf8(c.name)))
                        .match(QFileInfo(file).fileName())
                        .hasMatch())
            << file.toStdString();
        QFile copy(file);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << file.toStdString();
        // An SQLite file begins with the 16-byte header "SQLite format 3" plus a NUL byte, so the
        // copy is a real database file and not an empty placeholder.
        EXPECT_TRUE(copy.read(16).startsWith("SQLite format 3"));
    }

    const Outcome compact = InHome({QStringLiteral("compact")});
    EXPECT_EQ(compact.exitCode, 0) << compact;
    EXPECT_TRUE(compact.err.contains(QStringLiteral("压缩数据库成功!"))) << compact;
    // A successful compact must not leave its temporary Temp_QMDB.mdb in the home.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("h/Temp_QMDB.mdb"))));
}

TEST_F(MaintenanceCommand, FailuresSayWhyAndExitNonZero)
{
    // Only the folder is made, with no database, so both commands have nothing to open, and the
    // unknown options must be refused with exit code 1 as well.
    QDir(shell.path()).mkpath(QStringLiteral("h"));
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case withoutDatabase[] = {
        {{QStringLiteral("backup")}, "备份数据库失败，请重试!"},
        {{QStringLiteral("compact")}, "连接数据库失败，请确认数据库文件存在!"},
        {{QStringLiteral("backup"), QStringLiteral("--now")}, "无法识别的参数 --now"},
        {{QStringLiteral("compact"), QStringLiteral("--fast")}, "无法识别的参数 --fast"},
    };
    for (const Case& c : withoutDatabase) {
        const Outcome outcome = InHome(c.args);
        EXPECT_EQ(outcome.exitCode, 1) << outcome;
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.message))) << outcome;
        EXPECT_TRUE(outcome.out.isEmpty()) << outcome;
    }
    // Opening a missing SQLite file would create it, so this shows that none of the failed runs
    // made a database.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("h/QMDB.mdb")))) << "no database is made";
}

// Killed while it writes the copy of a large database (once a mebibyte of it
// is on the disk), the command leaves
// the newest backup by name whole or none; the next backup takes the place of
// what the killed one left.
TEST_F(MaintenanceCommand, KilledBackupLeavesNoBrokenNewestBackup)
{
    ASSERT_NO_FATAL_FAILURE(InitHome());
    // 80 MiB makes the copy last long enough to catch it while a file in DBBak is past 1 MiB.
    ASSERT_NO_FATAL_FAILURE(Pad(80));
    QProcess backup;
    Start(backup, {QStringLiteral("--home"), QStringLiteral("h"), QStringLiteral("backup")});
    const QDir folder(Path(QStringLiteral("h/DBBak")));
    // True once any file in DBBak, hidden ones included, passes 1 << 20 = 1048576 bytes.
    const auto writing = [&folder] {
        const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden);
        return std::any_of(files.begin(), files.end(),
                           [](const QFileInfo& file) { return file.size() > (1 << 20); });
    };
    QDeadlineTimer deadline(120000);
    // waitForFinished(1) is a 1 ms pause per turn; the loop ends when a copy is being written,
    // when the process has ended, or after 120 s.
    while (!writing() && !backup.waitForFinished(1) && !deadline.hasExpired()) {
    }
    // kill sends SIGKILL, so the command gets no chance to clean up after itself.
    backup.kill();
    backup.waitForFinished();
    // Only a crash exit shows that the kill came before the copy was done; a run that finished
    // first would prove nothing.
    ASSERT_EQ(backup.exitStatus(), QProcess::CrashExit) << "killed before the copy was done";

    // An empty result means the killed run left no file under a backup's name; any file it did
    // leave must be complete.
    const QString newest = NewestBackupFile(Path(QStringLiteral("h")));
    if (!newest.isEmpty()) {
        EXPECT_TRUE(WholeCopy(newest, 80));
    }
    const Outcome again = InHome({QStringLiteral("backup")});
    ASSERT_EQ(again.exitCode, 0) << again;
    // The next backup must be the newest by name, complete, and the only file left in DBBak, so
    // whatever the killed run left has been replaced.
    EXPECT_EQ(NewestBackupFile(Path(QStringLiteral("h"))), again.out.trimmed());
    EXPECT_TRUE(WholeCopy(again.out.trimmed(), 80));
    EXPECT_EQ(BackupFolder().join(u' ').toStdString(),
              QFileInfo(again.out.trimmed()).fileName().toStdString());
}

// A 2 MiB file system on DBBak, as root can make one, for the copy of a larger database.
class SmallDisk
{
public:
    explicit SmallDisk(const QString& folder) : folder_(folder)
    {
        QDir().mkpath(folder);
        // Mounting a tmpfs normally needs root; if it fails, mounted_ stays false and the caller
        // reports the case as skipped. mode=0700 sets the permissions of the mount's root.
        mounted_ = QProcess::execute(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                      QStringLiteral("-o"), QStringLiteral("size=2m,mode=0700"),
                                      QStringLiteral("kelvaro-test"), folder}) == 0;
    }
    ~SmallDisk()
    {
        // Unmounting on destruction turns DBBak back into an ordinary folder before the later
        // steps of the test.
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {folder_});
    }
    bool Mounted() const { return mounted_; }

private:
    QString folder_;
    bool mounted_ = false;
};

// A copy the disk cannot take, or the engine refuses, leaves nothing in
// DBBak: neither a file under a backup's name nor one half written.
TEST_F(MaintenanceCommand, FailedBackupLeavesNothingBehind)
{
    ASSERT_NO_FATAL_FAILURE(InitHome());
    // 8 MiB is more than both the 1 MiB file size limit and the 2 MiB disk can hold.
    ASSERT_NO_FATAL_FAILURE(Pad(8));
    const QStringList args{QStringLiteral("--home"), QStringLiteral("h"), QStringLiteral("backup")};
    // Each failure must exit 1, print the failure message with a reason, and leave DBBak
    // completely empty.
    const auto failed = [this](QProcess& backup, const char* what) {
        const Outcome outcome = test::Finished(backup);
        EXPECT_EQ(outcome.exitCode, 1) << what << "\n" << outcome;
        EXPECT_TRUE(outcome.err.contains(QStringLiteral("备份数据库失败，请重试! 错误原因：")))
            << what << "\n"
            << outcome;
        EXPECT_TRUE(BackupFolder().isEmpty())
            << what << ": " << BackupFolder().join(u' ').toStdString();
    };

    // Files of at most 1 MiB, as a full disk would stop the copy.
    QProcess limited;
    // The modifier runs in the child after fork and before exec, so the limit applies only to the
    // command under test.
    limited.setChildProcessModifier([] {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // process, so the command has to notice the error and report it.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both 1 MiB, so the command cannot raise its own limit.
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    Start(limited, args);
    failed(limited, "file size limit");

    {
        // The block's end unmounts the disk before the refused-database case runs.
        const SmallDisk disk(Path(QStringLiteral("h/DBBak")));
        if (disk.Mounted()) {
            QProcess full;
            Start(full, args);
            failed(full, "full disk");
        } else {
            std::cout << "no full disk: this user cannot mount a small file system\n";
        }
    }

    // Overwrites the database with 4096 'x' bytes and no SQLite header, so the engine refuses to
    // copy it.
    QFile database(Path(QStringLiteral("h/QMDB.mdb")));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly | QIODevice::Truncate));
    database.write(QByteArray(4096, 'x'));
    database.close();
    QProcess refused;
    Start(refused, args);
    failed(refused, "no database");
}

TEST_F(MaintenanceCommand, ServerKindsAreLeftToTheServersTools)
{
    // The config names a server database kind, so both commands must refuse and point to the
    // server's own tools without creating DBBak.
    QDir(shell.path()).mkpath(QStringLiteral("h"));
    QFile config(Path(QStringLiteral("h/AppConfig.xml")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AppConfig><BaseConfig>"
                 "<Installation DatabaseKind=\"PostgreSQL\"/></BaseConfig></AppConfig>\n");
    config.close();
    for (const QString& command : {QStringLiteral("backup"), QStringLiteral("compact")}) {
        const Outcome outcome = InHome({command});
        EXPECT_EQ(outcome.exitCode, 1) << outcome;
        EXPECT_TRUE(outcome.err.contains(QStringLiteral("由服务器自身的工具备份和维护")))
            << outcome;
    }
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("h/DBBak"))));
}

} // namespace
} // namespace kelvaro
