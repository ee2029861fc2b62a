// How the bedside server serves many devices at once and holds them to its
// bounds, over real TLS connections: logins apart from the other requests,
// malformed and slow requests.
#include "BedsideFixture.h"

#include "support/AuditRecords.h"

#include <QJsonArray>

#include <condition_variable>
#include <mutex>

namespace kelvaro::test
{

namespace
{

// Holds the requests it is shown inside the handler until opened, and
// counts how many are held at once.
class Gate
{
public:
    void Hold()
    {
        std::unique_lock held(lock_);
        most_ = std::max(most_, ++inside_);
        changed_.notify_all();
        changed_.wait(held, [this] { return open_; });
        --inside_;
    }
    // False when none came within half a minute.
    bool AwaitOne()
    {
        std::unique_lock held(lock_);
        return changed_.wait_for(held, std::chrono::seconds(30), [this] { return inside_ > 0; });
    }
    int Inside()
    {
        const std::lock_guard held(lock_);
        return inside_;
    }
    int Most()
    {
        const std::lock_guard held(lock_);
        return most_;
    }
    void Open()
    {
        {
            const std::lock_guard held(lock_);
            open_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int inside_ = 0, most_ = 0;
    bool open_ = false;
};

} // namespace

// A login's password check takes a fifth of a second and 64 MiB: while
// logins are being checked, one at a time, the round is answered.
TEST_P(BedsideTest, RoundIsAnsweredWhileLoginsAreChecked)
{
    Gate gate;
    std::atomic<bool> gated = false;
    beforeHandling = [&](const WebRequest& request) {
        if (gated && BedsideService::AnsweredInTurn(request))
            gate.Hold();
    };
    const HttpClient nurse = LoggedIn();
    gated = true;
    const HttpClient client = Client();
    std::vector<std::unique_ptr<QSslSocket>> logins;
    for (int i = 0; i < 3; ++i) {
        logins.push_back(client.Connect());
        logins.back()->write(
            client.Request("POST", "/api/login", R"({"user":"nurse2","password":"pw"})"));
        logins.back()->flush();
    }
    ASSERT_TRUE(gate.AwaitOne());
    const HttpAnswer round = nurse.Get("/api/round?" + SlotQuery());
    EXPECT_EQ(round.status, 200);
    EXPECT_EQ(round.Json().value(QStringLiteral("patients")).toArray().size(), 1);
    EXPECT_EQ(gate.Inside(), 1); // the round came while a login was held
    gate.Open();
    for (auto& login : logins)
        EXPECT_EQ(ParseAnswer(HttpClient::ReadAll(*login)).status, 200);
    EXPECT_EQ(gate.Most(), 1);
}

// A client that trickles its request, never quiet for the idle time, is
// closed once its request is overdue, and counted among the refusals.
TEST_P(BedsideTest, TrickledRequestIsClosedOnceOverdue)
{
    WebServerLimits limits;
    limits.requestSeconds = 1;
    Restart(limits);
    const auto socket = Client().Connect();
    const QByteArray request = "GET / HTTP/1.1\r\nHost: a\r\nX-Slow: " + QByteArray(80, 'a');
    qsizetype sent = 0;
    for (; sent < request.size() && socket->state() == QAbstractSocket::ConnectedState; ++sent) {
        socket->write(request.mid(sent, 1));
        socket->flush();
        socket->waitForDisconnected(200); // a byte every fifth of a second
    }
    EXPECT_LT(sent, request.size());
    clockShift = 120; // the minute's refusals are written with the next request
    EXPECT_EQ(Client().Get("/api/session").status, 401);
    const QStringList refusals = AuditRecords(fresh.db()).filter(QStringLiteral("|拒绝连接|"));
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals.front().contains(QStringLiteral("请求过慢")))
        << refusals.front().toStdString();
}

} // namespace kelvaro::test
