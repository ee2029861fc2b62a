/*
 * Tests the login window on every engine. Open builds a TF_Login with a given database kind and
 * the server name "ward-server", attaches a spy on finished and shows it, so Outcome reads that
 * window's result. Try sets the texts and clicks BtnLogin, while Typed goes through the fixture's
 * LogIn. The cases cover which code and password pairs log in and with what user values, and the
 * count of wrong tries that cancels. They also cover the version label, Enter and Escape, Ctrl+H
 * with the fixture's modal handler, the password dialog, replacing scrambled passwords by hashes,
 * and keeping passwords out of the statement trace.
 */
#include "LoginFixture.h"
#include "StartupFixture.h"

#include "app/U_Login.h"
#include "app/U_ModifyPwd.h"
#include "ui/U_DBConfig.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace kelvaro::test
{
namespace
{

const QString WrongLogin = QStringLiteral("用户登录信息不正确，请重新输入登录信息!");
const QString NoSection = QStringLiteral("员工没有设置科室，不能登录系统!");

class LoginTest : public LoginFixture
{
protected:
    // Each call replaces finished, so Outcome reports only the most recently opened window; kind
    // decides whether Ctrl+H opens the settings dialog.
    std::unique_ptr<TF_Login> Open(const QString& kind = QStringLiteral("Access"))
    {
        LoginValues values;
        values.DatabaseKind = kind;
        values.connection.ServerName = QStringLiteral("ward-server");
        auto login = std::make_unique<TF_Login>(db(), values);
        // Attached before show, so a window that closes at any later point is recorded.
        finished = std::make_unique<QSignalSpy>(login.get(), &QDialog::finished);
        login->show();
        return login;
    }

    void Try(TF_Login& login, const QString& code, const QString& password)
    {
        Edit(login, "TxtUID")->setText(code);
        Edit(login, "TxtPWD")->setText(password);
        Click(login, "BtnLogin");
    }

    // The dialog's result, or -1 while it is still open.
    int Outcome() const { return finished->isEmpty() ? -1 : finished->front().front().toInt(); }

    // A new login window typed into as a user would; its outcome.
    int Typed(const QString& code, const QString& password)
    {
        auto login = Open();
        LogIn(*login, code, password);
        return Outcome();
    }

    // Replaced on each Open, so it always watches the latest window.
    std::unique_ptr<QSignalSpy> finished;
};

// userNumber and userSection are what Values() holds after the attempt; a null message means no
// box was shown.
struct LoginCase {
    const char* code;
    const char* password;
    int outcome;
    const char* userNumber;
    const char* userSection;
    const char* message;
};

TEST_P(LoginTest, LogsInOnlyWithTheExactPasswordAndASection)
{
    // The code matches case-insensitively, but Values() reports the stored "n01". The password is
    // exact in case and trailing spaces. n02 has the right password but no section, so its number
    // is filled in yet the login is refused. Empty fields are refused with their own messages.
    const LoginCase cases[] = {
        {"ADMIN", "admin", QDialog::Accepted, "admin", "", nullptr},
        {"n01", "pw  ", QDialog::Accepted, "n01", "内科", nullptr},
        {"N01", "pw  ", QDialog::Accepted, "n01", "内科", nullptr},
        {"o'hara", "it's", QDialog::Accepted, "o'hara", "外科", nullptr},
        {"n01", "pw", -1, "", "", "用户登录信息不正确，请重新输入登录信息!"},
        {"n01", "PW  ", -1, "", "", "用户登录信息不正确，请重新输入登录信息!"},
        {"nobody", "pw  ", -1, "", "", "用户登录信息不正确，请重新输入登录信息!"},
        {"n02", "pw", -1, "n02", "", "员工没有设置科室，不能登录系统!"},
        {"", "pw", -1, "", "", "请输入用户代码!"},
        {"n01", "", -1, "", "", "请输入用户密码!"},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.password);
        MessageBox::ClearShown();
        auto login = Open();
        Try(*login, QString::fromUtf8(c.code), QString::fromUtf8(c.password));
        // A refused login leaves the window open, so Outcome stays -1.
        EXPECT_EQ(Outcome(), c.outcome);
        EXPECT_EQ(login->Values().UserNumber, QString::fromUtf8(c.userNumber));
        EXPECT_EQ(login->Values().UserSection, QString::fromUtf8(c.userSection));
        EXPECT_EQ(MessageBox::ShownTexts(),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
}

// Trace: wrong, no section, no section, wrong gives two wrong passwords, so the window stays open
// with focus on TxtUID. The fifth try is the third wrong one and rejects the window. The
// no-section refusals were not counted.
TEST_P(LoginTest, TheThirdWrongLoginCancelsAndAMissingSectionDoesNotCount)
{
    auto login = Open();
    Try(*login, QStringLiteral("n01"), QStringLiteral("bad"));
    Try(*login, QStringLiteral("n02"), QStringLiteral("pw"));
    Try(*login, QStringLiteral("n02"), QStringLiteral("pw"));
    Try(*login, QStringLiteral("n01"), QStringLiteral("bad"));
    EXPECT_EQ(Outcome(), -1);
    EXPECT_EQ(login->focusWidget(), Edit(*login, "TxtUID"));
    Try(*login, QStringLiteral("n01"), QStringLiteral("bad"));
    EXPECT_EQ(Outcome(), int(QDialog::Rejected));
    EXPECT_EQ(MessageBox::ShownTexts(),
              (QStringList{WrongLogin, NoSection, NoSection, WrongLogin, WrongLogin}));
}

TEST_P(LoginTest, ShowsTheDatabaseVersion)
{
    const auto label = [](TF_Login& login) {
        return login.findChild<QLabel*>(QStringLiteral("LbDBVersion"))->text();
    };
    // The fresh database reads V4.0; after a V5.1 row is added, a new window shows V5.1.
    EXPECT_EQ(label(*Open()), QStringLiteral("V4.0"));
    ASSERT_TRUE(db().Exec(QStringLiteral("insert into tblDBVersion(CurVer) values('V5.1')")));
    EXPECT_EQ(label(*Open()), QStringLiteral("V5.1"));

    // Without the table the label falls back to V4.0, and exactly one message is shown: the prefix
    // followed by a non-empty reason.
    ASSERT_TRUE(db().Exec(QStringLiteral("drop table tblDBVersion")));
    MessageBox::ClearShown();
    EXPECT_EQ(label(*Open()), QStringLiteral("V4.0"));
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(
        MessageBox::ShownTexts()[0].startsWith(QStringLiteral("获取系统版本失败，错误原因：")));
    EXPECT_GT(MessageBox::ShownTexts()[0].size(),
              QStringLiteral("获取系统版本失败，错误原因：").size());
}

TEST_P(LoginTest, KeysMoveOnLogInAndCancel)
{
    auto login = Open();
    Edit(*login, "TxtUID")->setText(QStringLiteral("n01"));
    Edit(*login, "TxtUID")->setFocus();
    // Return in the code edit moves to the password; Enter in the password edit logs in; Escape in
    // a new window cancels it.
    QTest::keyClick(Edit(*login, "TxtUID"), Qt::Key_Return);
    EXPECT_EQ(login->focusWidget(), Edit(*login, "TxtPWD"));
    QTest::keyClicks(Edit(*login, "TxtPWD"), QStringLiteral("pw  "));
    QTest::keyClick(Edit(*login, "TxtPWD"), Qt::Key_Enter);
    EXPECT_EQ(Outcome(), int(QDialog::Accepted));

    auto again = Open();
    QTest::keyClick(Edit(*again, "TxtUID"), Qt::Key_Escape);
    EXPECT_EQ(Outcome(), int(QDialog::Rejected));
}

// After a refused login the nurse presses Enter, types the password again
// and Enter: nothing of the wrong one is left to spoil it. The code stays
// selected, so that typing another replaces it.
TEST_P(LoginTest, AWrongPasswordIsEmptiedAndTheRetryByKeysLogsIn)
{
    auto login = Open();
    QLineEdit* code = Edit(*login, "TxtUID");
    QLineEdit* password = Edit(*login, "TxtPWD");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("n01"));
    QTest::keyClick(code, Qt::Key_Return);
    QTest::keyClicks(password, QStringLiteral("wrong"));
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{WrongLogin});
    // The refusal clears the password and returns focus to the code with its whole text selected.
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(login->focusWidget(), code);
    EXPECT_EQ(code->selectedText(), QStringLiteral("n01"));

    // Return in the code moves focus on to the password edit again.
    QTest::keyClick(code, Qt::Key_Return);
    QTest::keyClicks(password, QStringLiteral("pw  "));
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(Outcome(), int(QDialog::Accepted));
    EXPECT_EQ(login->Values().UserNumber, QStringLiteral("n01"));
}

TEST_P(LoginTest, CtrlHOpensTheConnectionSettingsOnlyForAServerKind)
{
    // For these kinds, including an empty one, Ctrl+H opens no dialog and inserts no text.
    for (const char* kind : {"Access", "SQLite", ""}) {
        auto login = Open(QString::fromUtf8(kind));
        QTest::keyClick(Edit(*login, "TxtUID"), Qt::Key_H, Qt::ControlModifier);
        EXPECT_TRUE(modalDialogs.empty()) << kind;
        EXPECT_TRUE(Edit(*login, "TxtUID")->text().isEmpty()) << kind;
    }
    for (const char* kind : {"PostgreSQL", "SQLServer"}) {
        // Cleared so the size counts only this window's dialogs.
        modalDialogs.clear();
        auto login = Open(QString::fromUtf8(kind));
        QTest::keyClick(Edit(*login, "TxtUID"), Qt::Key_H, Qt::ControlModifier);
        // With onModal unset, the fixture's handler records the dialog and returns Rejected
        // without running it.
        EXPECT_EQ(modalDialogs.size(), 1u) << kind;
        // Cancelled: the values and the connection stay as they were.
        EXPECT_EQ(login->Values().connection.ServerName, QStringLiteral("ward-server"));
        EXPECT_TRUE(db().IsOpen());
    }
}

TEST_P(LoginTest, SavedConnectionSettingsReconnectTheLogin)
{
    // Needs a server reachable through the fresh database's settings.
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "the settings dialog tests a server connection";
    const QString home = QDir::currentPath();
    // Restored right after the key click, so later failures do not leave the working directory
    // changed.
    ASSERT_TRUE(QDir::setCurrent(fresh.dir())); // the saved settings go to AppConfig.xml here
    // Fills the settings dialog with the fresh database's connection, saves, and returns the
    // dialog's own result to the runner.
    onModal = [&](QDialog& dialog) {
        auto& config = dynamic_cast<TF_DBConfig&>(dialog);
        config.TxtServer->setText(fresh.settings().ServerName);
        config.TxtUser->setText(fresh.settings().DBUser);
        config.TxtPwd->setText(fresh.settings().DBPassword);
        config.TxtDBName->setText(fresh.settings().DBName);
        config.BtnSave->click();
        return dialog.result();
    };
    auto login = Open(QStringLiteral("PostgreSQL"));
    QTest::keyClick(Edit(*login, "TxtUID"), Qt::Key_H, Qt::ControlModifier);
    QDir::setCurrent(home);

    // The login took the saved values and reconnected, and a login on that connection succeeds.
    EXPECT_EQ(login->Values().connection.ServerName, fresh.settings().ServerName);
    EXPECT_EQ(login->Values().connection.DBName, fresh.settings().DBName);
    EXPECT_TRUE(db().IsOpen());
    Try(*login, QStringLiteral("n01"), QStringLiteral("pw  "));
    EXPECT_EQ(Outcome(), int(QDialog::Accepted));
}

TEST_P(LoginTest, ThePasswordDialogRunsWhileTheLoginWaitsHidden)
{
    auto login = Open();
    bool loginVisible = true;
    // Records whether the login was visible while the password dialog ran, and queues done(42) so
    // the login's exec returns 42; returning Rejected ends the password dialog.
    onModal = [&](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<TF_ModifyPwd*>(&dialog), nullptr);
        loginVisible = login->isVisible();
        QTimer::singleShot(0, login.get(), [&] { login->done(42); });
        return int(QDialog::Rejected);
    };
    // Queued, so the click happens inside login->exec's event loop.
    QTimer::singleShot(0, login.get(), [&] { Click(*login, "BtnModify"); });
    // Hiding must not end the login's own modal loop.
    EXPECT_EQ(login->exec(), 42);
    EXPECT_EQ(modalDialogs.size(), 1u);
    EXPECT_FALSE(loginVisible);
}

// The fixture's passwords are stored as an older installation stored them;
// on the server, in a column too narrow for a hash.
TEST_P(LoginTest, AScrambledPasswordLogsInOnceAndIsReplacedByItsHash)
{
    // Only PostgreSQL gets the narrowed column; the assertions below are the same for every
    // engine.
    if (GetParam() == Engine::PostgreSQL) {
        ASSERT_TRUE(db().Exec(QStringLiteral("alter table tblUserInfo alter column Pwd type "
                                             "varchar(40)")));
    }
    const QString scrambled = Stored(QStringLiteral("n01"));
    // A wrong password leaves the scrambled form untouched.
    EXPECT_EQ(Typed(QStringLiteral("n01"), QStringLiteral("pw")), -1);
    EXPECT_EQ(Stored(QStringLiteral("n01")), scrambled);

    // The right password logs in and replaces the stored value with a hash.
    EXPECT_EQ(Typed(QStringLiteral("n01"), QStringLiteral("pw  ")), int(QDialog::Accepted));
    const QString hash = Stored(QStringLiteral("n01"));
    EXPECT_TRUE(IsPasswordHash(hash)) << hash.toStdString();
    EXPECT_EQ(CheckPassword(hash, QStringLiteral("pw  ")), PasswordCheck::Right);

    // From now on the hash answers, and stays as it is.
    EXPECT_EQ(Typed(QStringLiteral("N01"), QStringLiteral("pw  ")), int(QDialog::Accepted));
    // The hash refuses the wrong password and is not rewritten by a second successful login.
    // Nothing clears the shown texts, so both refusals from separate windows add up.
    EXPECT_EQ(Typed(QStringLiteral("n01"), QStringLiteral("pw")), -1);
    EXPECT_EQ(Stored(QStringLiteral("n01")), hash);
    EXPECT_EQ(MessageBox::ShownTexts(), (QStringList{WrongLogin, WrongLogin}));
}

// A trace of the statements (like a server's statement log) is a file too.
TEST_P(LoginTest, NoStatementCarriesAPasswordOrItsScrambledForm)
{
    // The trace file is removed with the directory at the end of the test.
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.sql"));
    // Set only around the two logins, so only their statements are traced.
    qputenv("KELVARO_SQL_TRACE", trace.toLocal8Bit());
    const int wrong = Typed(QStringLiteral("o'hara"), QStringLiteral("xq7z"));
    const int right = Typed(QStringLiteral("o'hara"), QStringLiteral("it's"));
    qunsetenv("KELVARO_SQL_TRACE");
    EXPECT_EQ(wrong, -1);
    EXPECT_EQ(right, int(QDialog::Accepted));
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString statements = QString::fromUtf8(file.readAll());
    // o''hara shows that the trace recorded the lookups with the quoted code, so the absence
    // checks below do not pass on an empty file.
    EXPECT_TRUE(statements.contains(QStringLiteral("o''hara"))) << statements.toStdString();
    // Neither password may appear, whether as a quoted literal or in scrambled form.
    for (const QString& secret :
         {QStringLiteral("it''s"), QStringLiteral("xq7z"), Scramble(QStringLiteral("it's")),
          Scramble(QStringLiteral("xq7z"))})
        EXPECT_FALSE(statements.contains(secret)) << statements.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginTest, AllEngines(), EngineName);

} // namespace
} // namespace kelvaro::test
