#include "web/RequestDeadlines.h"

#include <sys/socket.h>

namespace kelvaro
{

namespace
{

// How often the deadlines are looked at: a slow request lasts at most this
// much past its bound.
constexpr auto watchEvery = std::chrono::milliseconds(250);

} // namespace

struct RequestDeadlines::Connection {
    int fd = -1;
    QString peer;
    Clock::time_point due = Clock::time_point::max();
    bool shut = false;
};

RequestDeadlines::RequestDeadlines(Clock::duration bound, Clock::duration idle, Expired expired)
    : bound_(bound), idle_(idle), expired_(std::move(expired)), thread_([this] { Watch(); })
{
}

RequestDeadlines::~RequestDeadlines()
{
    {
        const std::lock_guard held(lock_);
        stopping_ = true;
    }
    woken_.notify_one();
    thread_.join();
    for (Connection* connection : connections_)
        delete connection;
}

RequestDeadlines::Connection* RequestDeadlines::Opened(int fd, const QString& peer)
{
    auto* connection = new Connection{fd, peer, Clock::now() + bound_};
    const std::lock_guard held(lock_);
    connections_.insert(connection);
    return connection;
}

void RequestDeadlines::Closed(Connection* connection)
{
    {
        const std::lock_guard held(lock_);
        connections_.erase(connection);
    }
    delete connection;
}

void RequestDeadlines::Begun(Connection* connection)
{
    const std::lock_guard held(lock_);
    connection->due = std::min(connection->due, Clock::now() + bound_);
}

void RequestDeadlines::Whole(Connection* connection)
{
    Due(connection, Clock::time_point::max());
}

void RequestDeadlines::Answered(Connection* connection)
{
    Due(connection, Clock::now() + idle_ + bound_);
}

void RequestDeadlines::Due(Connection* connection, Clock::time_point due)
{
    const std::lock_guard held(lock_);
    connection->due = due;
}

// The client is told of only once it has been counted. Both happen under
// the lock, so that a connection cannot end meanwhile (rare enough that the
// others' requests do not notice the wait).
void RequestDeadlines::Watch()
{
    std::unique_lock held(lock_);
    while (!woken_.wait_for(held, watchEvery, [this] { return stopping_; })) {
        const Clock::time_point now = Clock::now();
        for (Connection* connection : connections_) {
            if (connection->shut || connection->due > now)
                continue;
            expired_(connection->peer);
            // The socket stays open until the library closes it: its
            // number cannot meanwhile be another connection's.
            ::shutdown(connection->fd, SHUT_RDWR);
            connection->shut = true;
        }
    }
}

} // namespace kelvaro
