#include "common/CodePage.h"
#include "db/Database.h"
#include "support/FileModes.h"
#include "support/ShellFixture.h"

#include <QFile>

namespace kelvaro
{
namespace
{

using test::Mode;
using test::Outcome;

const QString Tightening = QStringLiteral("已改为只有其所有者可以访问");

// Under the umask of a usual login, the home and what the program writes
// there are their owner's alone.
class PrivateHome : public test::ShellTest
{
protected:
    Outcome InHome(const QStringList& args)
    {
        return Type(QStringList{QStringLiteral("--home"), QStringLiteral("h")} + args);
    }

    // Every line of every error file of the home.
    QStringList LogLines() const
    {
        QStringList lines;
        const QDir log(Path(QStringLiteral("h/Log")));
        for (const QString& name : log.entryList(QDir::Files)) {
            QFile file(log.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            lines += FromCodePage(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        }
        return lines;
    }

    // The home's folders with `folderMode`, every file in them with `fileMode`.
    std::vector<std::pair<QString, int>> HomeModes(int folderMode, int fileMode) const
    {
        std::vector<std::pair<QString, int>> modes;
        for (const QString& folder :
             {QString(), QStringLiteral("/Log"), QStringLiteral("/DBBak")}) {
            const QDir dir(Path(QStringLiteral("h") + folder));
            modes.emplace_back(dir.path(), folderMode);
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
                modes.emplace_back(dir.filePath(name), fileMode);
        }
        return modes;
    }

    void ExpectModes(const std::vector<std::pair<QString, int>>& modes) const
    {
        for (const auto& [path, mode] : modes)
            EXPECT_EQ(Mode(path), mode) << path.toStdString();
    }

    test::UsualUmask usualUmask;
};

TEST_F(PrivateHome, WhatTheProgramWritesIsItsOwnersAlone)
{
    ASSERT_NO_FATAL_FAILURE(InitHome({QStringLiteral("--demo")}));
    const Outcome backup = InHome({QStringLiteral("backup")});
    ASSERT_EQ(backup.exitCode, 0) << backup;
    // A chart that cannot be read from the database is a logged error.
    {
        ConnectionSettings settings;
        settings.file = Path(QStringLiteral("h/QMDB.mdb"));
        Database db;
        ASSERT_TRUE(db.Open(settings));
        ASSERT_TRUE(db.Exec(QStringLiteral("drop table tblFebriloInfo")));
    }
    const Outcome exported =
        InHome({QStringLiteral("export"), QStringLiteral("--serial"), QStringLiteral("20240101"),
                QStringLiteral("--out"), QStringLiteral("x.QDB")});
    EXPECT_EQ(exported.exitCode, 1) << exported;
    // Not counting the chains' last hashes, which every backup writes there.
    QStringList errors = LogLines();
    errors.removeIf([](const QString& line) { return line.contains(QStringLiteral("哈希链")); });
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_FALSE(LogLines().join(u'\n').contains(Tightening)) << "nothing was open to tighten";

    const auto modes = HomeModes(0700, 0600);
    const auto errorFiles = QDir(Path(QStringLiteral("h/Log"))).entryList(QDir::Files).size();
    ASSERT_GE(errorFiles, 1);
    ASSERT_EQ(modes.size(), 6u + size_t(errorFiles))
        << "the home, AppConfig.xml, QMDB.mdb, Log, the error files, DBBak and the backup";
    ExpectModes(modes);
}

// A home from before, open to everyone, is closed by the next run of the
// program, which says so in the error log once.
TEST_F(PrivateHome, AnOpenHomeIsClosedByTheNextRunWhichSaysSoOnce)
{
    ASSERT_NO_FATAL_FAILURE(InitHome());
    ASSERT_EQ(InHome({QStringLiteral("backup")}).exitCode, 0);
    ASSERT_TRUE(QDir(Path(QStringLiteral("h"))).mkpath(QStringLiteral("Log")));
    QFile oldLog(Path(QStringLiteral("h/Log/Error20150307080509.log")));
    ASSERT_TRUE(oldLog.open(QIODevice::WriteOnly));
    oldLog.close();
    const auto open = HomeModes(0755, 0644);
    for (const auto& [path, mode] : open)
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

    for (int run = 0; run < 2; ++run) {
        const Outcome backup = InHome({QStringLiteral("backup")});
        ASSERT_EQ(backup.exitCode, 0) << backup;
        const QStringList said = LogLines().filter(Tightening);
        ASSERT_EQ(said.size(), 1) << LogLines().join(u'\n').toStdString();
        EXPECT_TRUE(said.front().contains(QStringLiteral(" %1 个").arg(open.size())))
            << said.front().toStdString();
        for (const auto& [path, mode] : open)
            EXPECT_EQ(Mode(path), mode == 0755 ? 0700 : 0600) << path.toStdString();
    }
    ExpectModes(HomeModes(0700, 0600));
}

} // namespace
} // namespace kelvaro
