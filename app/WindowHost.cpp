#include "app/WindowHost.h"

#include "app/Session.h"
#include "app/U_IdleLock.h"
#include "app/U_Main.h"

#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace kelvaro
{

WindowHost::WindowHost() = default;
WindowHost::~WindowHost() = default;

void WindowHost::Open()
{
    window_ = std::make_unique<TF_Main>();
    window_->show();
    const Session& session = window_->session();
    if (window_->ProgramEnding() || session.UserNumber.isEmpty())
        return;
    auto* lock = new TF_IdleLock(window_->session().DBConnect, session.UserNumber,
                                 session.UserSection, window_.get());
    connect(lock, &TF_IdleLock::switchUser, this, &WindowHost::Reopen, Qt::QueuedConnection);
}

// The dialogs the switch closed return from their own event loops first: the
// window goes only once none of its code runs any more. It goes once the
// next one is on the screen, for the program ends with its last window; the
// next login cancelled ends it.
void WindowHost::Reopen()
{
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(0, this, &WindowHost::Reopen);
        return;
    }
    std::unique_ptr<TF_Main> previous = std::move(window_);
    const bool quits = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    previous->hide();
    Open();
    previous.reset();
    QGuiApplication::setQuitOnLastWindowClosed(quits);
}

} // namespace kelvaro
