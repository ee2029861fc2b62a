#pragma once
#include <QSocketNotifier>

#include <csignal>
#include <memory>

namespace kelvaro
{

// SIGTERM and SIGINT end the event loop from inside it: the handler only
// writes a byte that a socket notifier reads, so a listener stops between
// two messages and closes the database as usual. The handlers before are
// put back when it goes.
class QuitOnSignals
{
public:
    QuitOnSignals();
    ~QuitOnSignals();
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

    bool Armed() const { return notifier_ != nullptr; }

private:
    int fds_[2] = {-1, -1};
    struct sigaction previousTerm_ = {}, previousInt_ = {};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace kelvaro
