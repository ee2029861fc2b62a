// Passwords given to the commands, as a shell user gives them: on the line
// in either form, from a file, or on the standard input.
#include "common/CodePage.h"
#include "common/Scramble.h"
#include "db/Database.h"
#include "db/Login.h"
#include "db/PasswordHash.h"
#include "support/ShellFixture.h"

#include <QDir>
#include <QFile>

namespace kelvaro
{
namespace
{

using test::Outcome;

// Fixture for commands run on the home "h" inside the shell's directory: InHome feeds standard
// input, Kept collects what the program recorded, and Login checks a password against the stored
// admin account.
class SecretOptions : public test::ShellTest
{
protected:
    // Runs the program with "--home h" before the args and writes `input` to its standard input.
    // It then closes the write channel so that a command reading standard input reaches end of
    // file instead of waiting for more.
    Outcome InHome(const QStringList& args, const QByteArray& input = {})
    {
        QProcess process;
        Start(process, QStringList{"--home", "h"} + args);
        process.write(input);
        process.closeWriteChannel();
        return test::Finished(process);
    }

    // Everything the program kept: the audit as the audit command lists it,
    // and every line of the error log.
    QString Kept()
    {
        QString kept = InHome({"audit"}).out;
        const QDir log(Path(QStringLiteral("h/Log")));
        for (const QString& name : log.entryList(QDir::Files)) {
            QFile file(log.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            // The log files are read through FromCodePage so that searches in Unicode text can
            // match them.
            kept += FromCodePage(file.readAll());
        }
        return kept;
    }

    // Opens the home's database directly, not through a command, and returns how VerifyLogin
    // judged `password` for the admin account; the database must open and the check must run for
    // the test to pass.
    LoginOutcome::Result Login(const QString& password)
    {
        Database db;
        ConnectionSettings settings;
        settings.file = Path(QStringLiteral("h/QMDB.mdb"));
        EXPECT_TRUE(db.Open(settings));
        LoginOutcome outcome;
        EXPECT_TRUE(VerifyLogin(db, QStringLiteral("admin"), password, outcome));
        return outcome.result;
    }
};

// The text expected on standard error when a password comes on the command line; it must be absent
// when the password is read from a file.
const QString Warning = QStringLiteral("进程列表中其他用户可以看到");

TEST_F(SecretOptions, NeitherFormOfAPasswordOnTheLineIsKeptOrShown)
{
    // The "--name=value" form; the password becomes the admin's, so Login with it is accepted.
    const Outcome made = InHome({"init-db", "--admin-password=Secret456"});
    ASSERT_EQ(made.exitCode, 0) << made;
    EXPECT_TRUE(made.err.contains(Warning)) << made;
    EXPECT_EQ(Login(QStringLiteral("Secret456")), LoginOutcome::Accepted);
    // Each case must fail: an option that the command doesn't take, the same option given as a
    // separate word, an option the program doesn't know, and a server connection on loopback port
    // 1. For every case the value must not be echoed.
    const QStringList refused[] = {
        {"backup", "--password=Secret789"},
        {"backup", "--admin-password", "Secret789"},
        {"init-db", "--admin-pasword=Secret789"},
        {"init-db", "--kind", "PostgreSQL", "--server", "127.0.0.1:1", "--user", "u",
         "--password=Secret789", "--database", "d"},
    };
    for (const QStringList& args : refused) {
        const Outcome failed = InHome(args);
        EXPECT_NE(failed.exitCode, 0) << failed;
        // Matching on "Secret" catches both passwords and any part of them that begins with that
        // word.
        EXPECT_FALSE((failed.out + failed.err).contains(QStringLiteral("Secret"))) << failed;
    }
    const QString kept = Kept();
    EXPECT_FALSE(kept.contains(QStringLiteral("Secret"))) << kept.toStdString();
    // The audit keeps the successful init-db with its value replaced by "***". It writes the
    // option as a separate word even though it was given with "=".
    EXPECT_TRUE(kept.contains(QStringLiteral("init-db --admin-password ***,")))
        << kept.toStdString();
}

TEST_F(SecretOptions, APasswordIsReadFromAFileOrTheStandardInput)
{
    // The key file sits in the shell's directory, and its relative path is resolved against the
    // shell, not the home.
    ASSERT_TRUE(QDir(shell.path()).mkdir(QStringLiteral("keys")));
    QFile file(Path(QStringLiteral("keys/admin.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the first line is the password, as the accepted login with "Filed-pw1" shows.
    file.write("Filed-pw1\nsecond line\n");
    file.close();
    const Outcome filed = InHome({"init-db", "--admin-password-file", "keys/admin.txt"});
    ASSERT_EQ(filed.exitCode, 0) << filed;
    EXPECT_FALSE(filed.err.contains(Warning)) << filed;
    EXPECT_EQ(Login(QStringLiteral("Filed-pw1")), LoginOutcome::Accepted);

    // Removing the home lets the second init-db start from nothing.
    ASSERT_TRUE(QDir(Path(QStringLiteral("h"))).removeRecursively());
    // "-" reads standard input; the trailing CR LF is not part of the password.
    const Outcome piped = InHome({"init-db", "--admin-password-file", "-"}, "Piped-pw2\r\n");
    ASSERT_EQ(piped.exitCode, 0) << piped;
    EXPECT_EQ(Login(QStringLiteral("Piped-pw2")), LoginOutcome::Accepted);

    // Each wrong case must exit with exactly 1, and its stderr must name the problem: a missing
    // file names its path, an empty first line on standard input is refused, and both forms
    // together are refused.
    const struct {
        QStringList args;
        QByteArray input;
        QString says;
    } wrong[] = {
        {{"init-db", "--admin-password-file", "keys/none.txt"}, {}, "keys/none.txt"},
        {{"init-db", "--admin-password-file", "-"}, "\n", "标准输入的第一行没有密码"},
        {{"init-db", "--admin-password", "x", "--admin-password-file", "keys/admin.txt"},
         {},
         "不能同时给出"},
    };
    for (const auto& w : wrong) {
        const Outcome failed = InHome(w.args, w.input);
        EXPECT_EQ(failed.exitCode, 1) << failed;
        EXPECT_TRUE(failed.err.contains(w.says)) << failed;
    }
}

// A home an older version kept, where an account that never logged in
// since still has its scrambled password: the first command replaces it.
TEST_F(SecretOptions, AnyCommandHashesThePasswordsAnOlderVersionScrambled)
{
    ASSERT_EQ(InHome({"init-db", "--admin-password-file", "-"}, "Admin-pw1\n").exitCode, 0);
    {
        Database db;
        ConnectionSettings settings;
        settings.file = Path(QStringLiteral("h/QMDB.mdb"));
        ASSERT_TRUE(db.Open(settings));
        // Writes the admin's password as Scramble stores it, the form the older version kept.
        ASSERT_TRUE(db.Exec("update tblUserInfo set Pwd='" + Scramble(QStringLiteral("Old-pw2")) +
                            "' where [Number]='admin'"));
    }
    // Verify is only a command to run; the conversion happens whichever command runs first.
    const Outcome verified = InHome({"verify"});
    ASSERT_EQ(verified.exitCode, 0) << verified;
    Database db;
    ConnectionSettings settings;
    settings.file = Path(QStringLiteral("h/QMDB.mdb"));
    ASSERT_TRUE(db.Open(settings));
    Rows rows;
    ASSERT_TRUE(
        db.Select(QStringLiteral("select Pwd from tblUserInfo where [Number]='admin'"), rows));
    ASSERT_EQ(rows.size(), 1u);
    // After the command the stored value is a hash, yet the old password still logs in. The stored
    // text is trimmed before the check.
    EXPECT_TRUE(IsPasswordHash(rows.front().text(QStringLiteral("Pwd")).trimmed()));
    EXPECT_EQ(Login(QStringLiteral("Old-pw2")), LoginOutcome::Accepted);
    // The conversion must leave its count of accounts in the audit or the error log.
    EXPECT_TRUE(Kept().contains(QStringLiteral("1 个账户"))) << Kept().toStdString();
}

} // namespace
} // namespace kelvaro
