/*
 * Start stores the settings with a short connect timeout and arms a single-shot pause. Each
 * timeout runs Attempt, which opens a throwaway Database on a new thread. When that thread
 * finishes, Attempted joins it, then either emits Reachable and stops or doubles the pause up to
 * the cap: 500, 1000, 2000, 4000, 4000 ms and so on.
 */
#include "db/ServerProbe.h"

#include <algorithm>

namespace kelvaro
{

ServerProbe::ServerProbe(QObject* parent) : QObject(parent)
{
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &ServerProbe::Attempt);
}

ServerProbe::~ServerProbe()
{
    EndAttempt();
}

void ServerProbe::Start(const ConnectionSettings& settings)
{
    if (trying_)
        return;
    trying_ = true;
    settings_ = settings;
    settings_.timeoutSeconds = ConnectTimeoutSeconds;
    pause_.start(FirstPauseMs);
}

void ServerProbe::Stop()
{
    trying_ = false;
    pause_.stop();
}

// The connection lives and dies on the worker thread, as Qt's SQL
// connections must stay on the thread that made them.
void ServerProbe::Attempt()
{
    if (!trying_ || worker_)
        return;
    // Atomic because the worker thread writes it and this thread reads it after the finished
    // signal.
    reached_ = false;
    worker_.reset(QThread::create([this, settings = settings_] {
        Database probe;
        reached_ = probe.Open(settings);
    }));
    connect(worker_.get(), &QThread::finished, this, &ServerProbe::Attempted);
    worker_->start();
}

void ServerProbe::Attempted()
{
    EndAttempt();
    if (!trying_)
        return;
    if (reached_) {
        trying_ = false;
        Q_EMIT Reachable();
        return;
    }
    pause_.start(std::min(pause_.interval() * 2, LongestPauseMs));
}

void ServerProbe::EndAttempt()
{
    if (!worker_)
        return;
    // Disconnecting first keeps a finished signal that is still queued from calling Attempted
    // after the thread object is gone.
    worker_->disconnect(this);
    worker_->wait();
    worker_.reset();
}

} // namespace kelvaro
