#include "LoginFixture.h"
#include "StartupFixture.h"

#include "app/U_Login.h"
#include "app/U_ModifyPwd.h"
#include "db/Login.h"
#include "forms/U_UserInfo.h"
#include "support/AuditLines.h"

namespace kelvaro::test
{
namespace
{

const QString Locked = QStringLiteral("连续5次密码错误，账户已锁定，请5分钟后再试!");
const QString Wrong = QStringLiteral("用户登录信息不正确，请重新输入登录信息!");

// Two workstations on one database: the fixture's connection and one more.
class LoginLockoutTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QString error;
        ASSERT_TRUE(other.Open(fresh.settings(), &error)) << error.toStdString();
    }

    // A login window on `on`, typed into as a nurse types: each password
    // with Enter, while the window stays open. What each attempt showed.
    QStringList Attempts(Database& on, const QString& code, const QStringList& passwords,
                         int* result = nullptr)
    {
        TF_Login login(on, LoginValues{QStringLiteral("Access"), {}, {}, {}});
        QStringList shown;
        for (const QString& password : passwords) {
            MessageBox::ClearShown();
            LogIn(login, code, password);
            shown << MessageBox::ShownTexts().join(u'|');
            login.findChild<QLineEdit*>(QStringLiteral("TxtUID"))->clear();
            login.findChild<QLineEdit*>(QStringLiteral("TxtPWD"))->clear();
        }
        if (result)
            *result = login.result();
        return shown;
    }

    QStringList Audited(const QString& user) { return AuditLines(db(), user); }

    Database other;
};

// Three wrong passwords end the login window; two more on another
// workstation lock the code there and here, the right password included,
// until the administrator unlocks it in 用户管理.
TEST_P(LoginLockoutTest, ANurseIsLockedOutEverywhereUntilTheAdministratorUnlocks)
{
    int result = -1;
    EXPECT_EQ(Attempts(db(), QStringLiteral("n01"), {"a", "b", "c"}, &result),
              (QStringList{Wrong, Wrong, Wrong}));
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_EQ(Attempts(other, QStringLiteral("N01"), {"d", "e", "pw  "}),
              (QStringList{Wrong, Locked, Locked}));
    EXPECT_EQ(Attempts(db(), QStringLiteral("n01"), {"pw  "}, &result), QStringList{Locked});
    EXPECT_NE(result, int(QDialog::Accepted));
    // Another nurse is not touched.
    EXPECT_EQ(Attempts(db(), QStringLiteral("o'hara"), {"it's"}, &result), QStringList{""});
    EXPECT_EQ(result, int(QDialog::Accepted));

    TF_UserInfo users(other, QStringLiteral("admin"));
    users.show();
    // n01 comes first, the grid's current row.
    MessageBox::ClearShown();
    MessageBox::SetNextAnswers({true});
    QTest::mouseClick(users.findChild<QPushButton*>(QStringLiteral("BtnUnlock")), Qt::LeftButton);
    EXPECT_EQ(MessageBox::ShownTexts().value(0), QStringLiteral("确认解除账号 n01 的登录锁定?"));

    EXPECT_EQ(Attempts(db(), QStringLiteral("n01"), {"pw  "}, &result), QStringList{""});
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(Audited(QStringLiteral("n01")),
              (QStringList{"登录失败 密码错误（连续第1次）", "登录失败 密码错误（连续第2次）",
                           "登录失败 密码错误（连续第3次）", "登录失败 密码错误（连续第4次）",
                           "登录失败 密码错误", "账户锁定 连续5次密码错误，锁定5分钟",
                           "登录失败 账户锁定中，未检查密码", "登录失败 账户锁定中，未检查密码",
                           "登录 科室：内科"}));
    EXPECT_EQ(Audited(QStringLiteral("admin")), QStringList{"解除锁定 账号 n01"});
}

// The password dialog checks the current password as the login does: it
// cannot be used to try passwords past the lock.
TEST_P(LoginLockoutTest, WrongCurrentPasswordsInThePasswordDialogCountToo)
{
    Attempts(db(), QStringLiteral("n01"), {"a", "b", "c"});
    TF_ModifyPwd dialog(other);
    dialog.show();
    MessageBox::ClearShown();
    const QStringList typed[] = {
        {"n01", "d", "x", "x"}, {"n01", "e", "x", "x"}, {"n01", "pw  ", "x", "x"}};
    for (const QStringList& fields : typed) {
        const char* names[] = {"TxtUserID", "TxtPwd", "TxtNewPwd", "TxtNewPwd2"};
        for (int i = 0; i < 4; ++i) {
            Edit(dialog, names[i])->clear();
            QTest::keyClicks(Edit(dialog, names[i]), fields[i]);
        }
        MessageBox::SetNextAnswers({true});
        Click(dialog, "BtnModify");
    }
    const QString question = QStringLiteral("确认修改密码?");
    EXPECT_EQ(MessageBox::ShownTexts(),
              (QStringList{question, QStringLiteral("没有用户代码或者用户密码错误!"), question,
                           Locked, question, Locked}));
    EXPECT_EQ(StoredCheck(QStringLiteral("n01"), QStringLiteral("pw  ")),
              PasswordCheck::RightButOutdated);
}

// A login is audited with the section; one refused for a missing section too.
TEST_P(LoginLockoutTest, LoginsAreAudited)
{
    Attempts(db(), QStringLiteral("ADMIN"), {"admin"});
    Attempts(db(), QStringLiteral("n02"), {"pw"});
    EXPECT_EQ(Audited(QStringLiteral("admin")), QStringList{"登录 "});
    EXPECT_EQ(Audited(QStringLiteral("n02")), QStringList{"登录失败 没有设置科室"});
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginLockoutTest, AllEngines(), EngineName);

} // namespace
} // namespace kelvaro::test
