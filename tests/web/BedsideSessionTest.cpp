// Login, sessions, the cross-site token, the headers and the limits of the
// bedside server, over real TLS connections.
#include "BedsideFixture.h"

#include "db/LoginLock.h"
#include "support/AuditRecords.h"

#include <QRegularExpression>

namespace kelvaro::test
{

namespace
{

// Reads every stored session row; a failed select marks the test failed but still returns the rows
// it has, possibly none.
Rows Sessions(Database& db)
{
    Rows rows;
    QString error;
    EXPECT_TRUE(
        db.Select(QStringLiteral("select TokenHash,Operator from tblBedsideSession"), rows, &error))
        << error.toStdString();
    return rows;
}

} // namespace

TEST_P(BedsideTest, LoginGivesAStrictCookieWhoseTokenIsNotStored)
{
    HttpClient client = Client();
    const HttpAnswer answer = client.Login(QStringLiteral("NURSE1"), QStringLiteral("pw"));
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    const QByteArray cookie = answer.Header("set-cookie");
    EXPECT_TRUE(cookie.contains("; HttpOnly") && cookie.contains("; Secure") &&
                cookie.contains("; SameSite=Strict"))
        << cookie.toStdString();
    // Login keeps the cookie as "name=token", so everything after the first '=' is the token
    // itself.
    const QByteArray token = client.cookie.mid(client.cookie.indexOf('=') + 1);
    // The token must decode from base64url to at least 16 random bytes.
    EXPECT_GE(QByteArray::fromBase64(token, QByteArray::Base64UrlEncoding).size(), 16);
    const Rows sessions = Sessions(fresh.db());
    ASSERT_EQ(sessions.size(), 1u);
    // The stored column must differ from the token the client holds, so a copy of the table gives
    // no usable cookie.
    EXPECT_NE(sessions.front().text(QStringLiteral("TokenHash")).toLatin1(), token);
    // The login was typed as NURSE1, but the session stores the lower-case code.
    EXPECT_EQ(sessions.front().text(QStringLiteral("Operator")), QStringLiteral("nurse1"));
    EXPECT_EQ(client.Get("/api/session").Json().value(QStringLiteral("section")),
              QStringLiteral("内科"));
    EXPECT_EQ(AuditWorkstations(QStringLiteral("登录")),
              QStringList{QStringLiteral("床旁:127.0.0.1")});
    EXPECT_TRUE(AuditRecords(fresh.db()).contains(QStringLiteral("nurse1|登录|||科室：内科")));
}

TEST_P(BedsideTest, EveryAnswerCarriesThePolicyHeaders)
{
    const HttpClient client = LoggedIn();
    // The page, its script, an API answer and an unknown path, whose answer is an error, must all
    // carry the same headers.
    for (const QByteArray& path : {QByteArray("/"), QByteArray("/bedside.js"),
                                   QByteArray("/api/round"), QByteArray("/nothing")}) {
        const HttpAnswer answer = client.Get(path);
        SCOPED_TRACE(path.toStdString());
        const QByteArray policy = answer.Header("content-security-policy");
        EXPECT_TRUE(policy.contains("frame-ancestors 'none'")) << policy.toStdString();
        EXPECT_TRUE(policy.contains("script-src 'self'"));
        EXPECT_FALSE(policy.contains("unsafe-inline"));
        EXPECT_EQ(answer.Header("cache-control"), "no-store");
        EXPECT_TRUE(answer.Header("strict-transport-security").startsWith("max-age="));
    }
    // The page itself runs no script of its own text.
    const QByteArray page = client.Get("/").body;
    // Matches a bare script tag or an inline event attribute such as onclick=", either of which
    // the policy would block.
    EXPECT_FALSE(QString::fromUtf8(page).contains(
        QRegularExpression(QStringLiteral("<script>|\\son[a-z]+=\""))));
}

// A guess through the page counts as one at a workstation: the fifth wrong
// password locks the code, however many guesses arrive at once.
TEST_P(BedsideTest, GuessesAtOnceAreCountedTowardsTheWorkstationLock)
{
    const HttpClient client = Client();
    const QByteArray body = R"({"user":"nurse1","password":"wrong"})";
    std::vector<std::unique_ptr<QSslSocket>> sockets;
    // All eight wrong guesses are written before any answer is read, so the server handles them at
    // once rather than one after another.
    for (int i = 0; i < 8; ++i) {
        sockets.push_back(client.Connect());
        sockets.back()->write(client.Request("POST", "/api/login", body));
        sockets.back()->flush();
    }
    int refused = 0, locked = 0;
    for (auto& socket : sockets) {
        const int status = ParseAnswer(HttpClient::ReadAll(*socket)).status;
        refused += status == 401;
        locked += status == 403;
    }
    // With a lockout at five, at most four guesses are answered 401, and the other four or more
    // are answered 403.
    EXPECT_LE(refused, LockoutFailures - 1);
    EXPECT_EQ(refused + locked, 8);
    int checked = 0;
    for (const QString& line : AuditRecords(fresh.db()))
        checked += line.startsWith(QStringLiteral("nurse1|登录失败|||密码错误"));
    // Exactly LockoutFailures passwords are checked and logged as wrong, so guesses arriving after
    // the lock are refused without being counted again.
    EXPECT_EQ(checked, LockoutFailures);
    bool lockedNow = false;
    ASSERT_TRUE(IsLoginLocked(fresh.db(), QStringLiteral("nurse1"), lockedNow));
    EXPECT_TRUE(lockedNow);
    HttpClient right = Client();
    // Once the code is locked, even the right password is refused with 403.
    EXPECT_EQ(right.Login(QStringLiteral("nurse1"), QStringLiteral("pw")).status, 403);
    EXPECT_TRUE(
        AuditWorkstations(QStringLiteral("登录失败")).contains(QStringLiteral("床旁:127.0.0.1")));
}

TEST_P(BedsideTest, ChangesNeedTheSessionAndItsCrossSiteToken)
{
    HttpClient client = LoggedIn();
    const QJsonObject body{{QStringLiteral("values"), QJsonObject{}}};
    struct Case {
        const char* what;
        QByteArray cookie, csrf, type;
        int status;
    } cases[] = {
        {"no cookie", "", client.csrf, "application/json", 401},
        {"no token", client.cookie, "", "application/json", 403},
        {"another token", client.cookie, "x" + client.csrf, "application/json", 403},
        {"a form of another site", client.cookie, client.csrf, "application/x-www-form-urlencoded",
         400},
        {"both", client.cookie, client.csrf, "application/json", 200},
    };
    // A fresh client for each case, so only the cookie and token the case names are sent.
    for (const Case& c : cases) {
        HttpClient sender = Client();
        sender.cookie = c.cookie;
        sender.csrf = c.csrf;
        // Request always adds the X-CSRF-Token header to a POST, even when it is empty, so "no
        // token" sends an empty value.
        const HttpAnswer answer = sender.SendRaw(
            sender.Request("POST", "/api/check?slot=3", QJsonDocument(body).toJson(), c.type));
        // The order of checks shows here: no session gives 401 before any token check, a session
        // with a missing or wrong token gives 403, and a form type gives 400 even with both.
        EXPECT_EQ(answer.status, c.status) << c.what;
    }
}

// "自动锁定时间" (10 minutes by default) without a request ends a session, and
// so does 退出.
TEST_P(BedsideTest, SessionEndsWhenIdleAndOnLogout)
{
    const HttpClient idle = LoggedIn();
    // clockShift moves the server's clock forward; nine minutes is still within the ten-minute
    // lock time.
    clockShift = 9 * 60;
    EXPECT_EQ(idle.Get("/api/session").status, 200);
    clockShift = 18 * 60;
    EXPECT_EQ(idle.Get("/api/session").status, 200); // 9 minutes since the last request
    // 29 − 18 = 11 minutes since the last request, past ten, although the earlier gaps stayed
    // under it.
    clockShift = 29 * 60;
    const HttpAnswer ended = idle.Get("/api/session");
    EXPECT_EQ(ended.status, 401);
    // The refusal tells the page to show the login again.
    EXPECT_TRUE(ended.Json().value(QStringLiteral("login")).toBool());

    const HttpClient leaving = LoggedIn();
    const HttpAnswer out = leaving.Post("/api/logout", {});
    EXPECT_EQ(out.status, 200);
    EXPECT_TRUE(out.Header("set-cookie").contains("Max-Age=0"));
    EXPECT_EQ(leaving.Get("/api/session").status, 401);
    // The table is empty, so neither the session that ended when idle nor the one logged out
    // remains.
    EXPECT_TRUE(Sessions(fresh.db()).empty());
    EXPECT_TRUE(AuditRecords(fresh.db()).contains(QStringLiteral("nurse1|退出登录|||")));
}

TEST_P(BedsideTest, RequestsBeyondTheLimitsAreRefusedAndCountedPerMinute)
{
    const HttpClient client = Client();
    // 15 KB and 17 KB of padding lie on either side of the header limit.
    const QByteArray near(15 * 1024, 'a'), beyond(17 * 1024, 'a');
    struct Case {
        const char* what;
        QByteArray request;
        int status;
    } cases[] = {
        {"headers at 15 KB",
         "GET / HTTP/1.1\r\nHost: a\r\nX-Pad: " + near + "\r\nConnection: close\r\n\r\n", 200},
        {"headers at 17 KB",
         "GET / HTTP/1.1\r\nHost: a\r\nX-Pad: " + beyond + "\r\nConnection: close\r\n\r\n", 431},
        {"a body of 70 KB", client.Request("POST", "/api/login", QByteArray(70 * 1024, '{')), 413},
        {"no JSON", client.Request("POST", "/api/login", "user=a", "text/plain"), 400},
        {"HTTP/1.1 without Host", "GET / HTTP/1.1\r\nConnection: close\r\n\r\n", 400},
        {"a header line without a colon",
         "GET / HTTP/1.1\r\nHost: a\r\nno colon\r\nConnection: close\r\n\r\n", 400},
        // A first line that is no request line: the library closes the
        // connection without an answer.
        {"no HTTP", "HELLO\r\n\r\n", 0},
    };
    // SendRaw opens a connection of its own for each case, so one refused request cannot disturb
    // the next.
    for (const Case& c : cases)
        EXPECT_EQ(client.SendRaw(c.request).status, c.status) << c.what;
    // The refusals of a minute are one audit entry, written once it is over;
    // those the library answered itself are counted with the others.
    clockShift = 120;
    EXPECT_EQ(client.Get("/api/session").status, 401);
    const QStringList refusals = AuditWorkstations(QStringLiteral("拒绝连接"));
    EXPECT_EQ(refusals, QStringList{QStringLiteral("床旁:127.0.0.1")});
    const QStringList lines = AuditRecords(fresh.db()).filter(QStringLiteral("|拒绝连接|"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().contains(QStringLiteral("1分钟内拒绝5次")))
        << lines.front().toStdString();
}

TEST_P(BedsideTest, IdleConnectionsAreClosed)
{
    WebServerLimits limits;
    limits.idleSeconds = 1;
    Restart(limits);
    const auto socket = Client().Connect();
    // The headers are never ended with a blank line, so the server waits for more bytes until the
    // idle time runs out.
    socket->write("GET / HTTP/1.1\r\nHost: a\r\n");
    socket->flush();
    const HttpAnswer answer = ParseAnswer(HttpClient::ReadAll(*socket));
    EXPECT_NE(socket->state(), QAbstractSocket::ConnectedState);
    // The answer may be an error status, or none at all (status 0).
    EXPECT_NE(answer.status, 200);
}

// Runs every test once for each database engine, naming each run after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, BedsideTest, AllEngines(), EngineName);

} // namespace kelvaro::test
