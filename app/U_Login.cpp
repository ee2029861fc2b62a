/*
 * TF_Login is the login dialog, with its edits and buttons placed at fixed spots over a picture.
 * The login button checks that both fields are filled, then VerifyUser checks the password,
 * requires a section for anyone but "admin", and refuses any login it cannot audit. Wrong logins
 * are counted, and the third one rejects the dialog. An event filter on every control catches
 * Ctrl+H, which opens the connection settings when the database kind is a server kind. 修改密码 hides
 * the login while its own dialog runs.
 */
#include "app/U_Login.h"

#include "app/U_ModifyPwd.h"
#include "db/AuditLog.h"
#include "db/Connection.h"
#include "db/Login.h"
#include "db/Schema.h"
#include "ui/DialogRunner.h"
#include "ui/FieldFocus.h"
#include "ui/MessageBox.h"
#include "ui/U_DBConfig.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvaro
{

namespace
{

// The count goes 1, 2, 3, and 3 > 2 rejects. A missing section returns before the count, so it
// never adds to it.
constexpr int MaxFailures = 2; // the third wrong login ends the program

// The modifiers must be Ctrl alone, so Ctrl+Shift+H does not match.
bool IsCtrlH(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_H && key->modifiers() == Qt::ControlModifier;
}

} // namespace

TF_Login::TF_Login(Database& db, LoginValues values, QWidget* parent)
    : PictureDialog(QStringLiteral(":/LoginPic"), QSize(686, 481), parent), db_(db),
      values_(std::move(values))
{
    setObjectName(QStringLiteral("F_Login"));
    BuildControls();
}

void TF_Login::BuildControls()
{
    AddCaption(QStringLiteral("用户代码："), QRect(206, 214, 80, 26));
    TxtUID = AddEdit("TxtUID", QRect(286, 214, 190, 26));
    TxtUID->setFrame(false);
    AddCaption(QStringLiteral("用户密码："), QRect(206, 256, 80, 26));
    TxtPWD = AddEdit("TxtPWD", QRect(286, 256, 190, 26), Echo::Stars);
    TxtPWD->setFrame(false);
    BtnLogin = AddButton("BtnLogin", QStringLiteral("登录系统"), QRect(196, 310, 92, 30));
    BtnModify = AddButton("BtnModify", QStringLiteral("修改密码"), QRect(297, 310, 92, 30));
    BtnExit = AddButton("BtnExit", QStringLiteral("退出系统"), QRect(398, 310, 92, 30));
    // Its text is set in showEvent rather than here.
    LbDBVersion = new QLabel(this);
    LbDBVersion->setObjectName(QStringLiteral("LbDBVersion"));
    LbDBVersion->setGeometry(12, 444, 300, 20);

    connect(BtnLogin, &QPushButton::clicked, this, &TF_Login::BtnLoginClick);
    connect(BtnModify, &QPushButton::clicked, this, &TF_Login::BtnModifyClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    new EnterChain({TxtUID, TxtPWD}, [this] { BtnLoginClick(); });
    // The window sees every key before its controls.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

void TF_Login::showEvent(QShowEvent* event)
{
    // The version is read on each showing, so a failed read warns each time.
    LbDBVersion->setText(ReadDBVersion());
    PictureDialog::showEvent(event);
}

bool TF_Login::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsCtrlH(event))
        return PictureDialog::eventFilter(watched, event);
    // Ctrl+H is swallowed even when the kind is not a server kind, so no control sees it.
    if (IsServerKind(values_.DatabaseKind))
        EditConnection();
    return true;
}

// A failed reconnection is left alone: the login then works on whatever
// connection remains, and a wrong login tells the user.
void TF_Login::EditConnection()
{
    // The engine follows the database kind before the settings are edited.
    values_.connection.engine = EngineForKind(values_.DatabaseKind);
    if (!EditConnectionSettings(values_.connection, this))
        return;
    // The current connection settings are kept, with only the edited server values copied over.
    // First-use tables are ensured only when the reopen succeeds.
    ConnectionSettings settings = db_.settings();
    CopyServerValues(values_.connection, settings);
    db_.Close();
    if (db_.Open(settings))
        EnsureFirstUseTables(db_);
}

void TF_Login::BtnLoginClick()
{
    if (TxtUID->text().isEmpty()) {
        MessageBox::Information(this, QStringLiteral("请输入用户代码!"));
        TxtUID->setFocus();
        return;
    }
    if (TxtPWD->text().isEmpty()) {
        MessageBox::Information(this, QStringLiteral("请输入用户密码!"));
        TxtPWD->setFocus();
        return;
    }
    // The code is lower-cased before the check, and the password is passed as typed.
    const int result = VerifyUser(TxtUID->text().toLower(), TxtPWD->text());
    if (result == LoggedIn) {
        accept();
        return;
    }
    if (result == NoSection) {
        MessageBox::Information(this, QStringLiteral("员工没有设置科室，不能登录系统!"));
        return;
    }
    MessageBox::Information(this, result == Locked
                                      ? LockedLoginText()
                                      : QStringLiteral("用户登录信息不正确，请重新输入登录信息!"));
    // The retry is Enter, the password, Enter: nothing of the wrong one may
    // stay before it, and another code replaces the selected one.
    TxtPWD->clear();
    TxtUID->setFocus();
    TxtUID->selectAll();
    // The pre-increment makes the third wrong login the one that ends the dialog.
    if (++failures_ > MaxFailures)
        reject();
}

void TF_Login::BtnModifyClick()
{
    TF_ModifyPwd dialog(db_, this);
    // QDialog's own hide would end the login's modal loop.
    QWidget::setVisible(false);
    RunModal(dialog);
    QWidget::setVisible(true);
}

int TF_Login::VerifyUser(const QString& code, const QString& password)
{
    LoginOutcome outcome;
    // A database failure is reported as NotVerified, so the user sees the wrong-login message and
    // the attempt counts.
    if (!VerifyLogin(db_, code, password, outcome))
        return NotVerified;
    if (outcome.result != LoginOutcome::Accepted)
        return outcome.result == LoginOutcome::Locked ? Locked : NotVerified;
    // An exact comparison suffices, because callers pass the code already lower-cased.
    const bool admin = code == QLatin1String("admin");
    values_.UserNumber = code;
    values_.UserSection = admin ? QString() : outcome.section;
    if (!admin && values_.UserSection.isEmpty()) {
        AppendAuditOrLog(db_, {code, audit::LoginFailed, QStringLiteral("没有设置科室")});
        return NoSection;
    }
    // A login the audit cannot keep is refused, like any failure of the check.
    const QString detail = admin ? QString() : QStringLiteral("科室：") + values_.UserSection;
    // Unlike the other entries, this one uses AppendAudit, whose failure refuses the login and
    // clears both results.
    if (!AppendAudit(db_, {code, audit::Login, detail})) {
        values_.UserNumber.clear();
        values_.UserSection.clear();
        return NotVerified;
    }
    return LoggedIn;
}

QString TF_Login::ReadDBVersion()
{
    QString version = QStringLiteral("V4.0");
    QString error;
    // On a failed read a warning is shown and the default version text is returned.
    if (!ReadDatabaseVersion(db_, version, &error)) {
        MessageBox::Warning(this, QStringLiteral("获取系统版本失败，错误原因：") + error);
        return QStringLiteral("V4.0");
    }
    return version;
}

} // namespace kelvaro
