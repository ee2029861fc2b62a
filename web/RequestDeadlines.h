#pragma once
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace kelvaro
{

// When each connection of a server must have sent its request whole. The
// library closes a connection quiet for its idle time, but a client that
// trickles a request a byte a second is never quiet: a thread of its own
// tells `expired` of a connection past its deadline, then shuts its socket,
// which the library closes as one the client ended.
class RequestDeadlines
{
public:
    using Clock = std::chrono::steady_clock;
    using Expired = std::function<void(const QString& peer)>;
    struct Connection;

    // A request must come whole within `bound` of its start; a kept
    // connection's next one may start up to `idle` after the last answer.
    RequestDeadlines(Clock::duration bound, Clock::duration idle, Expired expired);
    ~RequestDeadlines();
    RequestDeadlines(const RequestDeadlines&) = delete;
    RequestDeadlines& operator=(const RequestDeadlines&) = delete;

    // A new connection, its socket `fd`: its first request is due within
    // the bound. Closed forgets it, before the library closes the socket.
    Connection* Opened(int fd, const QString& peer);
    void Closed(Connection* connection);
    // Its request line came: the request is due within the bound of it, if
    // not sooner.
    void Begun(Connection* connection);
    // The request came whole: no deadline while it is answered.
    void Whole(Connection* connection);
    // The answer went out: the next request may begin within the idle time.
    void Answered(Connection* connection);

private:
    void Due(Connection* connection, Clock::time_point due);
    void Watch();

    const Clock::duration bound_, idle_;
    const Expired expired_;
    std::mutex lock_;
    std::condition_variable woken_;
    std::set<Connection*> connections_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace kelvaro
