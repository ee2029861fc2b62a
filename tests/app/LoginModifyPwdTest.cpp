/*
 * Tests the change-password dialog on every engine. Modify fills the four edits directly, clicks
 * BtnModify and uses a spy on accepted to tell whether the dialog closed with OK. Before each
 * click, the answer to the confirmation question is scripted with SetNextAnswers; refusals that
 * come before the question need no answer. Each case checks the message boxes in order and where
 * focus lands. StoredCheck then reads the stored password: the fixture's scrambled form gives
 * RightButOutdated, and a successful change stores a hash that gives Right only for the new
 * password.
 */
#include "LoginFixture.h"

#include "app/U_ModifyPwd.h"

#include <QSignalSpy>
#include <QTest>

namespace kelvaro::test
{
namespace
{

const QString Question = QStringLiteral("确认修改密码?");

class ModifyPwdTest : public LoginFixture
{
protected:
    // Fills the four edits, clicks BtnModify and tells whether the dialog ended with OK.
    bool Modify(TF_ModifyPwd& dialog, const QStringList& fields)
    {
        // The spy must exist before the click, because accepted is emitted during it; an empty spy
        // means the dialog stayed open.
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        const char* names[] = {"TxtUserID", "TxtPwd", "TxtNewPwd", "TxtNewPwd2"};
        // fields needs at least four entries; setText fills the edits without key events, so Enter
        // handling is not exercised here.
        for (int i = 0; i < 4; ++i)
            Edit(dialog, names[i])->setText(fields[i]);
        Click(dialog, "BtnModify");
        return !accepted.isEmpty();
    }
};

// One refused input: the four edit texts, the exact message boxes expected in order, and the edit
// that must hold focus afterwards.
struct RefusedCase {
    QStringList fields;
    QStringList messages;
    const char* focus;
};

TEST_P(ModifyPwdTest, RefusesWithOneMessageAndChangesNothing)
{
    const QString bad = QStringLiteral("没有用户代码或者用户密码错误!");
    // Empty fields and mismatched new passwords are refused before the question. Only a wrong
    // current password ("pw" against the stored "pw  ", so trailing spaces count) or an unknown
    // code gets as far as the question, and then the bad message follows.
    const RefusedCase cases[] = {
        {{"", "pw  ", "new", "new"}, {"请输入用户代码!"}, "TxtUserID"},
        {{"n01", "", "new", "new"}, {"请输入用户当前使用密码!"}, "TxtPwd"},
        {{"n01", "pw  ", "", "new"}, {"请输入新密码!"}, "TxtNewPwd"},
        {{"n01", "pw  ", "new", ""}, {"请输入确认密码!"}, "TxtNewPwd2"},
        {{"n01", "pw  ", "new", "New"}, {"用户两次输入新密码不相同，请重新输入!"}, "TxtNewPwd"},
        {{"n01", "pw", "new", "new"}, {Question, bad}, "TxtUserID"},
        {{"nobody", "pw  ", "new", "new"}, {Question, bad}, "TxtUserID"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.fields.join('|').toStdString());
        MessageBox::ClearShown();
        // Only cases that reach the question get an answer; yes lets the password check run.
        MessageBox::SetNextAnswers(c.messages.contains(Question) ? std::deque<bool>{true}
                                                                 : std::deque<bool>{});
        // A new dialog for each case, so no focus or text carries over from the previous one.
        TF_ModifyPwd dialog(db());
        dialog.show();
        EXPECT_FALSE(Modify(dialog, c.fields));
        EXPECT_EQ(MessageBox::ShownTexts(), c.messages);
        EXPECT_EQ(dialog.focusWidget(), Edit(dialog, c.focus));
    }
    // After all seven refusals the scrambled form is still stored, which is why the check gives
    // RightButOutdated rather than Right.
    EXPECT_EQ(StoredCheck(QStringLiteral("n01"), QStringLiteral("pw  ")),
              PasswordCheck::RightButOutdated);
}

TEST_P(ModifyPwdTest, StoresTheNewPasswordAfterTheQuestion)
{
    TF_ModifyPwd dialog(db());
    MessageBox::SetNextAnswers({false});
    // "N01" changes n01's row, and the new password keeps its inner and trailing spaces, as the
    // check at 288 shows.
    EXPECT_FALSE(Modify(dialog, {"N01", "pw  ", "neu 1 ", "neu 1 "}));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{Question});
    EXPECT_EQ(StoredCheck(QStringLiteral("n01"), QStringLiteral("pw  ")),
              PasswordCheck::RightButOutdated);

    MessageBox::ClearShown();
    MessageBox::SetNextAnswers({true});
    EXPECT_TRUE(Modify(dialog, {"N01", "pw  ", "neu 1 ", "neu 1 "}));
    EXPECT_EQ(MessageBox::ShownTexts(),
              (QStringList{Question, QStringLiteral("密码修改成功，请使用新密码登录!")}));
    EXPECT_EQ(StoredCheck(QStringLiteral("n01"), QStringLiteral("neu 1 ")), PasswordCheck::Right);
    // The old password no longer matches, and admin's row still holds its scrambled form.
    EXPECT_EQ(StoredCheck(QStringLiteral("n01"), QStringLiteral("pw  ")), PasswordCheck::Wrong);
    EXPECT_EQ(StoredCheck(QStringLiteral("admin"), QStringLiteral("admin")),
              PasswordCheck::RightButOutdated);

    // Quotes in the code, the current password and the new password must all survive the round
    // trip.
    TF_ModifyPwd quoted(db());
    MessageBox::SetNextAnswers({true});
    EXPECT_TRUE(Modify(quoted, {"o'hara", "it's", "new'", "new'"}));
    EXPECT_EQ(StoredCheck(QStringLiteral("o'hara"), QStringLiteral("new'")), PasswordCheck::Right);

    // Now checked against the hash: only the new password opens the account.
    TF_ModifyPwd again(db());
    MessageBox::ClearShown();
    // One yes for each of the two Modify calls below.
    MessageBox::SetNextAnswers({true, true});
    // The new password is now checked against the hash, so the old "it's" is refused.
    EXPECT_FALSE(Modify(again, {"o'hara", "it's", "x", "x"}));
    EXPECT_TRUE(Modify(again, {"o'hara", "new'", "x", "x"}));
    EXPECT_EQ(MessageBox::ShownTexts(),
              (QStringList{Question, QStringLiteral("没有用户代码或者用户密码错误!"), Question,
                           QStringLiteral("密码修改成功，请使用新密码登录!")}));
    EXPECT_EQ(StoredCheck(QStringLiteral("o'hara"), QStringLiteral("x")), PasswordCheck::Right);
}

TEST_P(ModifyPwdTest, ADatabaseFailureKeepsTheDialogOpen)
{
    // With the table renamed, the update fails after the question has been answered yes.
    ASSERT_TRUE(db().Exec(QStringLiteral("alter table tblUserInfo rename to tblGone")));
    TF_ModifyPwd dialog(db());
    MessageBox::SetNextAnswers({true});
    EXPECT_FALSE(Modify(dialog, {"n01", "pw  ", "new", "new"}));
    EXPECT_EQ(MessageBox::ShownTexts(),
              (QStringList{Question, QStringLiteral("访问数据库错误，修改密码失败，请重试!")}));
}

TEST_P(ModifyPwdTest, EnterWalksTheEditsAndConfirmsAtTheEnd)
{
    TF_ModifyPwd dialog(db());
    dialog.show();
    // Focus checks need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // An edit entered again has its whole text selected, so typing replaces it.
    Edit(dialog, "TxtUserID")->setText(QStringLiteral("old"));
    // Moving focus away and back triggers the select-all on focus-in; processEvents delivers the
    // focus events.
    Edit(dialog, "TxtPwd")->setFocus();
    Edit(dialog, "TxtUserID")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Edit(dialog, "TxtUserID")->selectedText(), QStringLiteral("old"));

    const char* chain[] = {"TxtUserID", "TxtPwd", "TxtNewPwd", "TxtNewPwd2"};
    const QStringList typed{"n01", "pw  ", "x", "x"};
    MessageBox::SetNextAnswers({true});
    // Enter in each edit moves focus to the next one. Enter in the last edit confirms, the
    // scripted yes answers the question, and "x" is stored.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog.focusWidget(), Edit(dialog, chain[i]));
        QTest::keyClicks(dialog.focusWidget(), typed[i]);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(StoredCheck(QStringLiteral("n01"), QStringLiteral("x")), PasswordCheck::Right);
}

INSTANTIATE_TEST_SUITE_P(Engines, ModifyPwdTest, AllEngines(), EngineName);

} // namespace
} // namespace kelvaro::test
