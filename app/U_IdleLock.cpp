#include "app/U_IdleLock.h"

#include "db/AuditLog.h"
#include "db/Database.h"
#include "db/LockMinutes.h"
#include "db/Login.h"
#include "ui/EventHook.h"
#include "ui/FieldFocus.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"
#include "ui/UnsavedInput.h"
#include "ui/WindowCover.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvaro
{

namespace
{

// Windows a person reads: the main window and the dialogs, not menus or tips.
bool IsReadableWindow(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return window->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}

void CloseMenus()
{
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

QString DialogName(const QDialog& dialog)
{
    return dialog.windowTitle().isEmpty() ? QStringLiteral("打开的") : dialog.windowTitle();
}

} // namespace

TF_IdleLock::TF_IdleLock(Database& db, const QString& user, const QString& section, QWidget* window)
    : QWidget(window, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), db_(db),
      user_(user)
{
    setObjectName(QStringLiteral("F_IdleLock"));
    setWindowTitle(QStringLiteral("已锁定"));
    setWindowModality(Qt::ApplicationModal);
    BuildControls(section);
    connect(&watch_, &IdleWatch::idle, this, &TF_IdleLock::Lock);
    Arm();
}

void TF_IdleLock::BuildControls(const QString& section)
{
    auto* title = new QLabel(QStringLiteral("Kelvaro电子体温单已锁定"), this);
    QFont large = title->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    title->setFont(large);
    auto* who = Named(new QLabel(this), "LbUser");
    who->setText(section.isEmpty() ? QStringLiteral("当前用户：%1").arg(user_)
                                   : QStringLiteral("当前用户：%1（%2）").arg(user_, section));
    TxtPWD = Named(new QLineEdit(this), "TxtPWD");
    TxtPWD->setEchoMode(QLineEdit::Password);
    TxtPWD->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    BtnUnlock = Named(new QPushButton(QStringLiteral("解锁"), this), "BtnUnlock");
    BtnSwitchUser = Named(new QPushButton(QStringLiteral("切换用户"), this), "BtnSwitchUser");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(32, 24, 32, 24);
    grid->addWidget(title, 0, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(who, 1, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("用户密码："), this), 2, 0);
    grid->addWidget(TxtPWD, 2, 1, 1, 2);
    grid->addWidget(BtnUnlock, 3, 1);
    grid->addWidget(BtnSwitchUser, 3, 2);
    setAutoFillBackground(true);
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    connect(BtnUnlock, &QPushButton::clicked, this, &TF_IdleLock::BtnUnlockClick);
    connect(BtnSwitchUser, &QPushButton::clicked, this, &TF_IdleLock::BtnSwitchUserClick);
    new EnterChain({TxtPWD}, [this] { BtnUnlockClick(); });
    // A click on a button leaves the focus where it was: a refused 切换用户
    // goes back to the password, not to the button.
    for (QPushButton* button : {BtnUnlock, BtnSwitchUser})
        button->setFocusPolicy(Qt::TabFocus);
    // Alt+S or Alt+X, meant for the dialog under the lock, would count as
    // characters of the password.
    OnEvent(TxtPWD, QEvent::KeyPress, [](QEvent* event) {
        const Qt::KeyboardModifiers held = static_cast<QKeyEvent*>(event)->modifiers();
        return (held & (Qt::AltModifier | Qt::MetaModifier)) && !(held & Qt::ControlModifier);
    });
}

// The minutes are read at each start of the watch: a change in 设置参数
// holds from the next login or unlock. What cannot be read locks after the
// default time rather than never.
void TF_IdleLock::Arm()
{
    ReadLockMinutes(db_, minutes_);
    watch_.Start(minutes_);
}

void TF_IdleLock::Lock()
{
    CloseMenus();
    focus_ = QApplication::focusWidget();
    Cover();
    TxtPWD->clear();
    const QWidget* window = parentWidget();
    move(window->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    TxtPWD->setFocus();
    AppendAuditOrLog(
        db_, {user_, audit::IdleLocked, QStringLiteral("%1分钟无键盘和鼠标操作").arg(minutes_)});
}

// The dialogs and the main window come back as they were, and the nurse
// where she was.
void TF_IdleLock::Unlock()
{
    Uncover();
    hide();
    if (focus_) {
        focus_->window()->activateWindow();
        focus_->setFocus();
    }
    AppendAuditOrLog(db_, {user_, audit::IdleUnlocked});
    Arm();
}

void TF_IdleLock::Cover()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && IsReadableWindow(window))
            covers_.emplace_back(new WindowCover(window));
    }
}

void TF_IdleLock::Uncover()
{
    for (const QPointer<WindowCover>& cover : covers_)
        delete cover.data();
    covers_.clear();
}

// The typed password is checked and forgotten; wrong ones count towards the
// lockout as at the login, and a locked account stays locked here too.
void TF_IdleLock::BtnUnlockClick()
{
    const QString typed = TxtPWD->text();
    TxtPWD->clear();
    TxtPWD->setFocus();
    if (typed.isEmpty()) {
        MessageBox::Information(this, QStringLiteral("请输入用户密码!"));
        return;
    }
    LoginOutcome outcome;
    QString error;
    if (!VerifyLogin(db_, user_, typed, outcome, &error)) {
        MessageBox::Warning(this, QStringLiteral("访问数据库错误，不能解锁，请重试!"), error);
        return;
    }
    if (outcome.result == LoginOutcome::Accepted)
        Unlock();
    else
        MessageBox::Information(this, outcome.result == LoginOutcome::Locked
                                          ? LockedLoginText()
                                          : QStringLiteral("密码不正确，请重新输入!"));
}

// Dialogs that hold nothing typed are closed for the next user; one that
// holds, or may hold, unsaved input keeps the session until its user unlocks.
void TF_IdleLock::BtnSwitchUserClick()
{
    if (RefuseSwitchForUnsavedInput())
        return;
    AppendAuditOrLog(db_, {user_, audit::Logout, QStringLiteral("切换用户")});
    watch_.Stop();
    for (QDialog* dialog : OpenDialogs())
        dialog->reject();
    Uncover();
    hide();
    Q_EMIT switchUser();
}

bool TF_IdleLock::RefuseSwitchForUnsavedInput()
{
    for (const QDialog* dialog : OpenDialogs()) {
        bool certain = true;
        if (!MayHoldUnsavedInput(*dialog, certain))
            continue;
        MessageBox::Information(
            this,
            (certain ? QStringLiteral("“%1”窗口中有未保存的输入，不能切换用户!")
                     : QStringLiteral("“%1”窗口尚未关闭，其中可能有未保存的输入，不能切换用户!"))
                .arg(DialogName(*dialog)),
            QStringLiteral("请%1解锁后保存或关闭该窗口。").arg(user_));
        return true;
    }
    return false;
}

// Only the password opens the lock.
void TF_IdleLock::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

} // namespace kelvaro
