/*
 * Password change dialog drawn on a picture background, with four fields and two buttons at fixed
 * positions. BtnModifyClick checks the fields and asks for confirmation. StorePassword then
 * verifies the current password through the login check, stores the new one under the verified
 * user's serial number, audits the change and closes the dialog accepted.
 */
#include "app/U_ModifyPwd.h"

#include "db/AuditLog.h"
#include "db/Login.h"
#include "db/Users.h"
#include "ui/FieldFocus.h"
#include "ui/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace kelvaro
{

namespace
{

// Shown both when the login check cannot reach the database and when storing the new password
// fails.
const QString DatabaseFailure = QStringLiteral("访问数据库错误，修改密码失败，请重试!");

} // namespace

TF_ModifyPwd::TF_ModifyPwd(Database& db, QWidget* parent)
    : PictureDialog(QStringLiteral(":/ModifyPwdPic"), QSize(320, 230), parent), db_(db)
{
    setObjectName(QStringLiteral("F_ModifyPwd"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    BuildControls();
}

void TF_ModifyPwd::BuildControls()
{
    AddCaption(QStringLiteral("用户代码："), QRect(40, 56, 80, 24));
    TxtUserID = AddEdit("TxtUserID", QRect(120, 56, 160, 24));
    AddCaption(QStringLiteral("当前密码："), QRect(40, 88, 80, 24));
    TxtPwd = AddEdit("TxtPwd", QRect(120, 88, 160, 24), Echo::Stars);
    AddCaption(QStringLiteral("新 密 码："), QRect(40, 120, 80, 24));
    TxtNewPwd = AddEdit("TxtNewPwd", QRect(120, 120, 160, 24), Echo::Stars);
    AddCaption(QStringLiteral("确认密码："), QRect(40, 152, 80, 24));
    TxtNewPwd2 = AddEdit("TxtNewPwd2", QRect(120, 152, 160, 24), Echo::Stars);
    BtnModify = AddButton("BtnModify", QStringLiteral("确定(&O)"), QRect(70, 190, 80, 28));
    BtnExit = AddButton("BtnExit", QStringLiteral("取消(&C)"), QRect(170, 190, 80, 28));

    for (QLineEdit* edit : {TxtUserID, TxtPwd, TxtNewPwd, TxtNewPwd2})
        SelectTextOnFocus(edit);
    // Enter in these fields leads to BtnModifyClick, the same action as the OK button.
    new EnterChain({TxtUserID, TxtPwd, TxtNewPwd, TxtNewPwd2}, [this] { BtnModifyClick(); });
    connect(BtnModify, &QPushButton::clicked, this, &TF_ModifyPwd::BtnModifyClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Raising and activating after the base show brings the dialog to the front with keyboard focus.
void TF_ModifyPwd::showEvent(QShowEvent* event)
{
    PictureDialog::showEvent(event);
    raise();
    activateWindow();
}

// One message for the first field that is missing or wrong.
bool TF_ModifyPwd::CheckFields()
{
    // Returns false so each check reads as a single return, and puts the cursor in the field to
    // correct.
    const auto refuse = [this](const QString& text, QLineEdit* focus) {
        MessageBox::Information(this, text);
        focus->setFocus();
        return false;
    };
    if (TxtUserID->text().isEmpty())
        return refuse(QStringLiteral("请输入用户代码!"), TxtUserID);
    if (TxtPwd->text().isEmpty())
        return refuse(QStringLiteral("请输入用户当前使用密码!"), TxtPwd);
    if (TxtNewPwd->text().isEmpty())
        return refuse(QStringLiteral("请输入新密码!"), TxtNewPwd);
    if (TxtNewPwd2->text().isEmpty())
        return refuse(QStringLiteral("请输入确认密码!"), TxtNewPwd2);
    // Checked only once all four fields are filled; on a mismatch the cursor goes back to the
    // first new password field.
    if (TxtNewPwd->text() != TxtNewPwd2->text())
        return refuse(QStringLiteral("用户两次输入新密码不相同，请重新输入!"), TxtNewPwd);
    return true;
}

void TF_ModifyPwd::BtnModifyClick()
{
    if (CheckFields() && MessageBox::Question(this, QStringLiteral("确认修改密码?")))
        StorePassword();
}

// The current password is checked as a login checks it: a wrong one counts
// towards the lock of the code, and a locked code changes nothing.
void TF_ModifyPwd::StorePassword()
{
    LoginOutcome outcome;
    // A false return means the check itself failed; whether the password was right is in
    // outcome.result.
    if (!VerifyLogin(db_, TxtUserID->text(), TxtPwd->text(), outcome)) {
        MessageBox::Warning(this, DatabaseFailure);
        return;
    }
    if (outcome.result != LoginOutcome::Accepted) {
        // A non-locked refusal gets one message that does not say whether the code or the password
        // was wrong.
        MessageBox::Information(this, outcome.result == LoginOutcome::Locked
                                          ? LockedLoginText()
                                          : QStringLiteral("没有用户代码或者用户密码错误!"));
        TxtUserID->setFocus();
        return;
    }
    // Stored by the serial number the login check returned, so the changed row is the one whose
    // password was just verified.
    if (!SetPassword(db_, outcome.serialNo, TxtNewPwd->text())) {
        MessageBox::Warning(this, DatabaseFailure);
        TxtPwd->setFocus();
        return;
    }
    // The audit entry uses the lowercased code, and the dialog is accepted only after the password
    // was stored.
    AppendAuditOrLog(db_, {TxtUserID->text().toLower(), audit::PasswordChanged, {}});
    MessageBox::Information(this, QStringLiteral("密码修改成功，请使用新密码登录!"));
    accept();
}

} // namespace kelvaro
