#pragma once
#include "ui/IdleWatch.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLineEdit;
class QPushButton;

namespace kelvaro
{

class Database;
class WindowCover;

// The idle lock of a logged-in session: after "自动锁定时间" minutes without
// keyboard or mouse input every window of the program is covered, open
// dialogs included, and this box above them names who is logged in. Only his
// password, checked as the login checks it, opens the lock, and all is as it
// was; "切换用户" logs him out instead when no dialog holds unsaved input.
// The lock, its opening and the logout are audited.
class TF_IdleLock : public QWidget
{
    Q_OBJECT

public:
    // `user` in lower case; `window` is the main window, which owns the lock.
    TF_IdleLock(Database& db, const QString& user, const QString& section, QWidget* window);

    void BtnUnlockClick();
    void BtnSwitchUserClick();

Q_SIGNALS:
    // Logged out by 切换用户: the next user logs in.
    void switchUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls(const QString& section);
    void Arm();
    void Lock();
    void Unlock();
    void Cover();
    void Uncover();
    bool RefuseSwitchForUnsavedInput();

    Database& db_;
    const QString user_;
    IdleWatch watch_;
    int minutes_ = 0;
    QPointer<QWidget> focus_; // where the nurse was when the lock came
    std::vector<QPointer<WindowCover>> covers_;
    QLineEdit* TxtPWD = nullptr;
    QPushButton* BtnUnlock = nullptr;
    QPushButton* BtnSwitchUser = nullptr;
};

} // namespace kelvaro
