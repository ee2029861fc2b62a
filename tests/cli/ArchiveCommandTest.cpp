// The archive and seal commands as a shell user types them.
#include "support/FileModes.h"
#include "support/ShellFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace kelvaro
{
namespace
{

using test::Outcome;

// The demo ward: 20240101 is in hospital, 20240115 was discharged twelve
// days ago, so the first command archives his record by itself.
class ArchiveCommand : public test::ShellTest
{
protected:
    // Each test starts from a demo home made by InitHome; ASSERT_NO_FATAL_FAILURE stops the test
    // here if the home could not be made, so no command below runs against a missing home.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(InitHome({QStringLiteral("--demo")})); }
    // A sealed folder takes no deletion either: it is opened for the clean-up.
    void TearDown() override
    {
        // Gives the owner read, write and enter rights back on the sealed folder so its files can
        // be removed after the test; the return value is ignored, so tests that never made that
        // folder pass through unchanged.
        QFile::setPermissions(Path(QStringLiteral("sealed")), QFileDevice::ReadOwner |
                                                                  QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner);
    }

    // Every command in these tests goes through here with --home h, so all of them act on the one
    // home made in SetUp, and each test's later commands see the state left by its earlier ones.
    Outcome Kelvaro(const QStringList& args)
    {
        return Type(QStringList{QStringLiteral("--home"), QStringLiteral("h")} + args);
    }

    // Both serials are fixed by the demo ward, so they stay the same from run to run.
    const QString Discharged = QStringLiteral("20240115");
    const QString InHospital = QStringLiteral("20240101");
};

TEST_F(ArchiveCommand, AnArchivedRecordIsRefusedUntilTheArchivingIsUndoneWithAReason)
{
    // The chart file is exported first so the import below has a file to read; ASSERT is used
    // because without it each import would fail for a reason unrelated to archiving.
    const Outcome exported = Kelvaro({"export", "--serial", Discharged, "--out", "a.QDB"});
    ASSERT_EQ(exported.exitCode, 0) << exported;
    // The same import is run three times, and its exit code is expected to go 1, 0, 1: refused
    // while archived, stored after the undo, and refused again after archiving by hand.
    const auto import = [&] {
        return Kelvaro({"import", "--serial", Discharged, "--in", "a.QDB"});
    };

    // This import is the first change attempted on the discharged record, and it is refused only
    // because the earlier export already archived the record automatically.
    const Outcome refused = import();
    EXPECT_EQ(refused.exitCode, 1) << refused;
    EXPECT_TRUE(refused.err.contains(QStringLiteral("该病历已归档，不能修改!"))) << refused;

    // Each wrong request must exit 1 with its message on stderr; for the unknown serial only the
    // echo of NOBODY is checked.
    const struct {
        const char* what;
        QStringList args;
        const char* message;
    } wrong[] = {
        {"no reason", {"archive", "--serial", Discharged, "--undo"}, "缺少 --reason"},
        {"a blank reason",
         {"archive", "--serial", Discharged, "--undo", "--reason", "  "},
         "请输入取消归档的原因!"},
        {"a reason without --undo",
         {"archive", "--serial", Discharged, "--reason", "x"},
         "无法识别的参数 --reason"},
        {"archived already", {"archive", "--serial", Discharged}, "该病历已归档，不能修改!"},
        {"in hospital", {"archive", "--serial", InHospital}, "病人没有出院，不能归档"},
        {"nobody", {"archive", "--serial", "NOBODY"}, "NOBODY"},
    };
    // The cases run in order against the same home, so the "archived already" case also shows that
    // none of the failed undos before it changed the record.
    for (const auto& c : wrong) {
        const Outcome o = Kelvaro(c.args);
        EXPECT_EQ(o.exitCode, 1) << c.what << o;
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << c.what << o;
    }

    // An undo with a non-blank reason succeeds and prints only its success line.
    const Outcome undone =
        Kelvaro({"archive", "--serial", Discharged, "--undo", "--reason", "补录护理记录"});
    ASSERT_EQ(undone.exitCode, 0) << undone;
    EXPECT_EQ(undone.out, QStringLiteral("取消归档成功!\n"));
    // Not archived again by the next command: the import is stored.
    const Outcome imported = import();
    EXPECT_EQ(imported.exitCode, 0) << imported;

    // Archiving by hand is allowed now because the undo cleared the archived state; the import
    // right after is refused again.
    const Outcome archived = Kelvaro({"archive", "--serial", Discharged});
    ASSERT_EQ(archived.exitCode, 0) << archived;
    EXPECT_EQ(archived.out, QStringLiteral("归档成功!\n"));
    EXPECT_EQ(import().exitCode, 1);

    // The audit must hold the automatic archiving with its seven-day reason, the undo with the
    // reason typed above, and the manual archive as a field enclosed in commas.
    const Outcome audit = Kelvaro({"audit", "--serial", Discharged});
    ASSERT_EQ(audit.exitCode, 0) << audit;
    for (const char* entry :
         {"自动归档", "原因：出院7天后自动归档", "取消归档", "原因：补录护理记录", ",归档,"})
        EXPECT_TRUE(audit.out.contains(QString::fromUtf8(entry))) << entry << audit;
}

// The manifest holds each file's SHA-256, recomputed here; nothing in the
// folder can be written, and the folder takes no new file.
TEST_F(ArchiveCommand, TheSealedCopyIsWholeReadOnlyAndItsManifestHolds)
{
    // The output folder is named relative to the shell's directory, which is where Path resolves
    // it.
    const Outcome sealed = Kelvaro({"seal", "--serial", Discharged, "--out", "sealed"});
    ASSERT_EQ(sealed.exitCode, 0) << sealed;
    const QDir dir(Path(QStringLiteral("sealed")));
    // The list is in name order to match QDir::Name, so any extra or missing file makes the
    // comparison fail.
    const QStringList expected = {"audit.csv", "chart.QDB", "chart.pdf", "history.csv",
                                  "manifest.txt"};
    EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name), expected);
    // A mode of 0500 lets the owner list and enter the folder but not write to it, so no new file
    // can be created there.
    EXPECT_EQ(test::Mode(dir.path()), 0500);

    QFile manifest(dir.filePath(QStringLiteral("manifest.txt")));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final newline, so the five lines are four
    // file hashes followed by the audit-chain comment.
    QStringList lines = QString::fromUtf8(manifest.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    // The audit chain's end as the copy was made, a comment to sha256sum, is
    // still found in the chain afterwards.
    const QString chainEnd = lines.takeLast();
    // ASSERT is used because the anchor below is cut from this line.
    ASSERT_TRUE(chainEnd.startsWith(QStringLiteral("# 审计链末行 tblAuditLog SerialNo=")))
        << chainEnd.toStdString();
    // section(..., 1) takes everything after the first "RowHash=" to the end of the line, and
    // verify exits 0 only if that hash is still found in the audit chain.
    const QString anchor = chainEnd.section(QStringLiteral("RowHash="), 1);
    const Outcome verified = Kelvaro({"verify", "--anchor", anchor});
    EXPECT_EQ(verified.exitCode, 0) << verified;
    for (const QString& line : lines) {
        // The lines use sha256sum's form, hash, two spaces, then name: section 1 is the name and
        // section 0 is the lowercase hex that toHex also produces.
        const QString name = line.section(QStringLiteral("  "), 1);
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_GT(file.size(), 0) << name.toStdString();
        EXPECT_EQ(line.section(QStringLiteral("  "), 0, 0),
                  QString::fromLatin1(
                      QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()))
            << name.toStdString();
    }
    // The manifest is included here too, so every file in the folder is readable by its owner
    // only.
    for (const QString& name : expected)
        EXPECT_EQ(test::Mode(dir.filePath(name)), 0400) << name.toStdString();
    QFile pdf(dir.filePath(QStringLiteral("chart.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with the bytes "%PDF-".
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    QFile audit(dir.filePath(QStringLiteral("audit.csv")));
    ASSERT_TRUE(audit.open(QIODevice::ReadOnly));
    // The copied audit already holds the automatic archiving, made before the seal.
    EXPECT_TRUE(QString::fromUtf8(audit.readAll()).contains(QStringLiteral("自动归档")));

    // Sealing is audited with the patient.
    const Outcome log = Kelvaro({"audit", "--serial", Discharged});
    // The seal itself is logged under the patient's serial as its own operation field.
    EXPECT_TRUE(log.out.contains(QStringLiteral(",封存,"))) << log;

    // An existing folder, even an empty one, is refused and left as it was.
    ASSERT_TRUE(QDir(shell.path()).mkdir(QStringLiteral("empty")));
    // Both an existing sealed folder and an empty folder must be refused with the same message.
    for (const char* out : {"sealed", "empty"}) {
        const Outcome again = Kelvaro({"seal", "--serial", Discharged, "--out", out});
        EXPECT_EQ(again.exitCode, 1) << again;
        EXPECT_TRUE(again.err.contains(QStringLiteral("已经存在"))) << again;
    }
    // The refusal leaves the empty folder without any partly written files.
    EXPECT_TRUE(QDir(Path(QStringLiteral("empty"))).isEmpty());
    // For an unknown serial the command fails before making any folder, so x must not exist
    // afterwards.
    const Outcome nobody = Kelvaro({"seal", "--serial", "NOBODY", "--out", "x"});
    EXPECT_EQ(nobody.exitCode, 1) << nobody;
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x"))));
}

TEST_F(ArchiveCommand, HelpNamesTheNewCommands)
{
    // Help is typed without --home, because the help text needs no home.
    const Outcome help = Type({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The usage lines are matched in full, brackets included, so a change to an option's spelling
    // shows up here.
    for (const char* line :
         {"archive --serial SN [--undo --reason TEXT]", "seal --serial SN --out DIR"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(line))) << line << help;
}

} // namespace
} // namespace kelvaro
