#include "web/BedsideService.h"

#include "db/AuditLog.h"
#include "db/BedsideSessions.h"
#include "db/LockMinutes.h"
#include "db/Schema.h"
#include "db/ScopedAuditWorkstation.h"
#include "model/XmlReady.h"
#include "web/SessionToken.h"

#include <QFile>
#include <QJsonDocument>
#include <limits>
#include <memory>

static void InitBedsideResources()
{
    Q_INIT_RESOURCE(bedside);
}

namespace kelvaro
{

namespace
{

// The connection of the server's thread: a database connection belongs to
// the thread that opened it, and ends with it.
struct ThreadDatabase {
    const BedsideService* owner = nullptr;
    std::unique_ptr<Database> db;
};
thread_local ThreadDatabase threadDatabase;

// How stale a session's time seen may be: the idle time that ends it is
// counted in minutes.
constexpr qint64 TouchSeconds = 30;

struct PageFile {
    const char* path;
    const char* resource;
    const char* type;
};
constexpr PageFile pageFiles[] = {
    {"/", ":/bedside/index.html", "text/html; charset=utf-8"},
    {"/bedside.css", ":/bedside/bedside.css", "text/css; charset=utf-8"},
    {"/bedside.js", ":/bedside/bedside.js", "text/javascript; charset=utf-8"},
};

} // namespace

// "自动锁定时间"; 0, which never locks a workstation, still ends a session
// after a day.
qint64 IdleSeconds(Database& db)
{
    int minutes = DefaultLockMinutes;
    ReadLockMinutes(db, minutes);
    return qint64(minutes > 0 ? minutes : LongestLockMinutes) * 60;
}

WebResponse JsonAnswer(int status, const QJsonObject& body)
{
    WebResponse response;
    response.status = status;
    response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return response;
}

WebResponse ErrorAnswer(int status, const QString& text)
{
    return JsonAnswer(status, {{QStringLiteral("error"), text}});
}

BedsideService::BedsideService(ConnectionSettings connection, Clock clock)
    : connection_(std::move(connection)), clock_(std::move(clock))
{
    InitBedsideResources();
    MakeXmlReady(); // the server's threads read charts at once
}

bool BedsideService::AnsweredInTurn(const WebRequest& request)
{
    return request.method == u"POST" && request.path == u"/api/login";
}

Database* BedsideService::Db(QString& error)
{
    if (threadDatabase.owner != this || !threadDatabase.db) {
        threadDatabase.db = std::make_unique<Database>();
        threadDatabase.owner = this;
    }
    Database& db = *threadDatabase.db;
    if (!db.IsOpen() && (!db.Open(connection_, &error) || !EnsureFirstUseTables(db, &error))) {
        db.Close();
        return nullptr;
    }
    return &db;
}

WebResponse BedsideService::Handle(const WebRequest& request)
{
    const ScopedAuditWorkstation workstation(QStringLiteral("床旁:") + request.peer);
    if (request.method == u"GET" && !request.path.startsWith(QStringLiteral("/api/")))
        return Page(request.path);
    QString error;
    Database* db = Db(error);
    if (!db)
        return ErrorAnswer(503, QStringLiteral("数据库无法连接：") + error);
    {
        const std::lock_guard held(refusalsLock_);
        refusals_.Flush(clock_().toSecsSinceEpoch() / 60, RefusalWriter(db));
    }
    return Route(*db, request);
}

WebResponse BedsideService::Page(const QString& path) const
{
    for (const PageFile& page : pageFiles) {
        if (path != QLatin1String(page.path))
            continue;
        QFile file(QString::fromLatin1(page.resource));
        file.open(QIODevice::ReadOnly);
        WebResponse response;
        response.contentType = page.type;
        response.body = file.readAll();
        return response;
    }
    return ErrorAnswer(404, QStringLiteral("没有此页"));
}

WebResponse BedsideService::Route(Database& db, const WebRequest& request)
{
    const QString& path = request.path;
    const bool post = request.method == u"POST";
    if (!post && request.method != u"GET")
        return ErrorAnswer(405, QStringLiteral("不支持此方法"));
    // A form of another site cannot send JSON without the browser asking first.
    if (post && !request.Header(QStringLiteral("content-type"))
                     .startsWith(QStringLiteral("application/json")))
        return ErrorAnswer(400, QStringLiteral("请求须为JSON"));
    if (post && path == u"/api/login")
        return Login(db, request);
    Caller caller;
    if (std::optional<WebResponse> refused = Authenticate(db, request, caller))
        return *refused;
    if (post && request.Header(QStringLiteral("x-csrf-token")) != CrossSiteToken(caller.token))
        return ErrorAnswer(403, QStringLiteral("页面已过期，请刷新"));
    if (!post && path == u"/api/session")
        return SessionAnswer(caller);
    if (!post && path == u"/api/round")
        return Round(db, request, caller);
    if (!post && path == u"/api/patient")
        return Patient(db, request, caller);
    if (post && path == u"/api/check")
        return Check(db, request);
    if (post && path == u"/api/save")
        return Save(db, request, caller);
    if (post && path == u"/api/logout")
        return Logout(db, caller);
    return ErrorAnswer(404, QStringLiteral("没有此接口"));
}

// The session of the request's cookie, seen now; an answer of 401 when there
// is none or it was idle too long.
std::optional<WebResponse> BedsideService::Authenticate(Database& db, const WebRequest& request,
                                                        Caller& caller)
{
    caller.token = request.Cookie(QString::fromLatin1(CookieName));
    QString error;
    std::optional<BedsideSession> session;
    const QString hash = SessionTokenHash(caller.token);
    if (!caller.token.isEmpty() && !FindBedsideSession(db, hash, session, &error))
        return ErrorAnswer(503, error);
    const qint64 now = clock_().toSecsSinceEpoch();
    const WebResponse again = JsonAnswer(401, {{QStringLiteral("error"), QStringLiteral("请登录")},
                                               {QStringLiteral("login"), true}});
    if (!session)
        return again;
    if (now - session->lastSeen > IdleSeconds(db)) {
        EndBedsideSession(db, hash);
        return again;
    }
    // A tablet on its round asks every few seconds: its session is written
    // again once its time seen is half a minute old, not at every request.
    if (now - session->lastSeen >= TouchSeconds && !TouchBedsideSession(db, hash, now, &error))
        return ErrorAnswer(503, error);
    caller.user = session->user;
    caller.section = session->section;
    caller.administrator = caller.user == u"admin";
    return std::nullopt;
}

WebResponse BedsideService::SessionAnswer(const Caller& caller) const
{
    return JsonAnswer(200, {{QStringLiteral("user"), caller.user},
                            {QStringLiteral("section"), caller.section},
                            {QStringLiteral("csrf"), CrossSiteToken(caller.token)}});
}

// One audit row per address and minute, in the name of the device refused.
RefusalTally::Writer BedsideService::RefusalWriter(Database* db)
{
    return [db](const QString& address, const QString& line) {
        const ScopedAuditWorkstation workstation(QStringLiteral("床旁:") + address);
        if (db)
            AppendAuditOrLog(*db, {QStringLiteral("床旁"), audit::ConnectionRefused, line});
    };
}

void BedsideService::Refused(const QString& address, const QString& reason)
{
    QString error;
    Database* db = Db(error);
    const std::lock_guard held(refusalsLock_);
    refusals_.Count(address, reason, clock_().toSecsSinceEpoch() / 60, RefusalWriter(db));
}

void BedsideService::FlushRefusals(Database& db)
{
    const std::lock_guard held(refusalsLock_);
    refusals_.Flush(std::numeric_limits<qint64>::max(), RefusalWriter(&db));
}

} // namespace kelvaro
