// What the commands write, as a shell user meets it: a write that fails is a
// failure, and what is written is its owner's alone.
#include "support/FileModes.h"
#include "support/ShellFixture.h"

#include <QDate>
#include <QDir>

#include <sys/resource.h>

#include <csignal>

namespace kelvaro
{
namespace
{

using test::Mode;
using test::Outcome;

// Commands of a demo home whose output holds something.
class CommandOutput : public test::ShellTest
{
protected:
    void SetUp() override
    {
        const Outcome made = Type({"--home", "h", "init-db", "--demo"});
        ASSERT_EQ(made.exitCode, 0) << made;
    }

    // `kelvaro --home h args…` with its standard output going to `file`.
    Outcome TypeInto(const QString& file, const QStringList& args)
    {
        QProcess process;
        process.setStandardOutputFile(file);
        Start(process, QStringList{"--home", "h"} + args);
        return test::Finished(process);
    }

    // The same on a disk that takes no more than `bytes` of any one file: a
    // full disk, as far as the file written is concerned.
    Outcome TypeOnFullDisk(const QStringList& args, rlim_t bytes)
    {
        QProcess process;
        process.setChildProcessModifier([bytes] {
            std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of killing
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        Start(process, QStringList{"--home", "h"} + args);
        return test::Finished(process);
    }

    QStringList FilesOfShell() const
    {
        return QDir(shell.path()).entryList(QDir::Files | QDir::Hidden);
    }
};

// The same command with and without its output's end.
const QStringList toStandardOutput[] = {
    {"audit"},
    {"history", "--serial", "20240101"},
    {"due", "--section", "内科一病区", "--slot", "14"},
};

TEST_F(CommandOutput, AStandardOutputThatTakesNothingIsAFailure)
{
    for (const QStringList& args : toStandardOutput) {
        const Outcome listed = TypeInto(Path("listed.txt"), args);
        ASSERT_EQ(listed.exitCode, 0) << args.join(u' ').toStdString() << listed;
        ASSERT_GT(QFile(Path("listed.txt")).size(), 0) << args.join(u' ').toStdString();
        const Outcome full = TypeInto(QStringLiteral("/dev/full"), args);
        EXPECT_EQ(full.exitCode, 1) << args.join(u' ').toStdString() << full;
        EXPECT_TRUE(full.err.contains(QStringLiteral("不能写入标准输出")))
            << args.join(u' ').toStdString() << full;
    }
}

const QStringList toFile[] = {
    {"audit", "--out", "out.csv"},
    {"history", "--serial", "20240101", "--out", "out.csv"},
    {"fhir", "--serial", "20240101", "--out", "out.json"},
    {"export", "--serial", "20240101", "--out", "out.QDB"},
    {"render", "--serial", "20240101", "--week", "1", "--out", "out.png"},
};

TEST_F(CommandOutput, AFileThatCannotBeWrittenWholeIsAFailureAndLeftOut)
{
    for (const QStringList& args : toFile) {
        const QStringList before = FilesOfShell();
        const Outcome full = TypeOnFullDisk(args, 16);
        EXPECT_EQ(full.exitCode, 1) << args.join(u' ').toStdString() << full;
        EXPECT_FALSE(full.out.contains(QStringLiteral("成功"))) << full;
        EXPECT_TRUE(full.err.contains(Path(args.last()))) << args.join(u' ').toStdString() << full;
        EXPECT_EQ(FilesOfShell(), before) << args.join(u' ').toStdString();
    }
}

TEST_F(CommandOutput, EveryFileWrittenIsItsOwnersAlone)
{
    const test::UsualUmask umask;
    const QStringList pdf{"render", "--serial", "20240101", "--all", "--out", "out.pdf"};
    std::vector<QStringList> written(std::begin(toFile), std::end(toFile));
    written.push_back(pdf);
    for (const QStringList& args : written) {
        const Outcome made = Type(QStringList{"--home", "h"} + args);
        ASSERT_EQ(made.exitCode, 0) << args.join(u' ').toStdString() << made;
        EXPECT_EQ(Mode(Path(args.last())), 0600) << args.join(u' ').toStdString();
        // A file of that name before is replaced by a private one too.
        QFile::remove(Path(args.last()));
        QFile open(Path(args.last()));
        ASSERT_TRUE(open.open(QIODevice::WriteOnly));
        open.setPermissions(open.permissions() | QFileDevice::ReadOther);
        open.close();
        ASSERT_EQ(Type(QStringList{"--home", "h"} + args).exitCode, 0);
        EXPECT_EQ(Mode(Path(args.last())), 0600) << args.join(u' ').toStdString();
    }
}

} // namespace
} // namespace kelvaro
