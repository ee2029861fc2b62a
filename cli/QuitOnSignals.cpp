/*
 * Turns SIGTERM and SIGINT into a quit of the Qt event loop through a socket pair. The handler
 * writes one byte to one end, and a QSocketNotifier on the other end reads it and calls
 * QCoreApplication::quit.
 */
#include "cli/QuitOnSignals.h"

#include <QCoreApplication>

#include <sys/socket.h>
#include <unistd.h>

namespace kelvaro
{

namespace
{

int signalWriter = -1;

void WakeOnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalWriter, &byte, 1);
}

} // namespace

QuitOnSignals::QuitOnSignals()
{
    // If the pair cannot be made, no handler is installed and Armed() reports false.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0)
        return;
    signalWriter = fds_[0];
    struct sigaction action = {};
    action.sa_handler = WakeOnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts resume instead of failing.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGINT, &action, &previousInt_);
    notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(fds_[1], &byte, 1);
        QCoreApplication::quit();
    });
}

QuitOnSignals::~QuitOnSignals()
{
    if (!notifier_)
        return;
    // The old handlers come back before the sockets close, so the handler no longer writes to
    // them.
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
    notifier_.reset();
    signalWriter = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

} // namespace kelvaro
