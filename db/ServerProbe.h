#pragma once
#include "db/Database.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace kelvaro
{

// Waits for a server that went away to answer again without holding up the
// thread that waits: each attempt opens and closes a connection of its own on
// a worker thread, with a short connect timeout, and the attempts follow each
// other with growing pauses. Reachable is told on the thread that started the
// probe, once; connecting anew is then the caller's business, and quick.
class ServerProbe : public QObject
{
    Q_OBJECT

public:
    explicit ServerProbe(QObject* parent = nullptr);
    // Waits for an attempt under way, at most its connect timeout per server.
    ~ServerProbe() override;
    ServerProbe(const ServerProbe&) = delete;
    ServerProbe& operator=(const ServerProbe&) = delete;

    // Starts trying to reach `settings`' server; nothing when already trying.
    void Start(const ConnectionSettings& settings);
    void Stop();
    bool Trying() const { return trying_; }

    static constexpr int FirstPauseMs = 500;
    static constexpr int LongestPauseMs = 4000;
    static constexpr int ConnectTimeoutSeconds = 3;

Q_SIGNALS:
    void Reachable();

private:
    void Attempt();
    void Attempted();
    void EndAttempt();

    ConnectionSettings settings_;
    QTimer pause_;
    std::unique_ptr<QThread> worker_;
    std::atomic<bool> reached_{false};
    bool trying_ = false;
};

} // namespace kelvaro
