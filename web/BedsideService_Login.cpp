/*
 * Answers the login and logout requests of the bedside interface. Login reads the JSON body and
 * checks the account with VerifyLogin. Anyone but the administrator must have a section. It then
 * ends idle sessions and, inside an audited change, stores a new session under the hash of a fresh
 * token, sending the token back as a cookie along with the session answer. Logout ends the session
 * found by the same hash, also audited, and sends a cookie that expires at once.
 */
#include "web/BedsideService.h"

#include "db/AuditLog.h"
#include "db/BedsideSessions.h"
#include "db/Login.h"
#include "web/SessionToken.h"

#include <QJsonDocument>

namespace kelvaro
{

namespace
{

// Builds the session cookie; with `ending` it gets Max-Age=0 so the browser drops it, and Logout
// passes an empty token for that. HttpOnly keeps the token from the page's script, and
// SameSite=Strict keeps it off other sites' requests.
QByteArray SessionCookie(const QString& token, bool ending)
{
    QByteArray cookie = QByteArray(BedsideService::CookieName) + '=' + token.toLatin1() +
                        "; Path=/; HttpOnly; Secure; SameSite=Strict";
    if (ending)
        cookie += "; Max-Age=0";
    return cookie;
}

} // namespace

// The workstation's login: the same accounts, check, lockout count and audit
// entries, in the name of the device.
WebResponse BedsideService::Login(Database& db, const WebRequest& request)
{
    // A body that is not a JSON object gives an empty object, which ends at the missing-user-code
    // answer rather than a format error.
    const QJsonObject typed = QJsonDocument::fromJson(request.body).object();
    // The code is trimmed and lowercased, so " Admin " is the administrator too; the password is
    // used exactly as typed.
    const QString code = typed.value(QStringLiteral("user")).toString().trimmed().toLower();
    const QString password = typed.value(QStringLiteral("password")).toString();
    if (code.isEmpty())
        return ErrorAnswer(422, QStringLiteral("请输入用户代码!"));
    if (password.isEmpty())
        return ErrorAnswer(422, QStringLiteral("请输入用户密码!"));
    LoginOutcome outcome;
    QString error;
    if (!VerifyLogin(db, code, password, outcome, &error))
        return ErrorAnswer(503, QStringLiteral("登录失败：") + error);
    // Locked is tested before the other refusals so a locked account gets 403 and its own text,
    // not the generic 401.
    if (outcome.result == LoginOutcome::Locked)
        return ErrorAnswer(403, LockedLoginText());
    if (outcome.result != LoginOutcome::Accepted)
        return ErrorAnswer(401, QStringLiteral("用户登录信息不正确，请重新输入登录信息!"));
    const bool administrator = code == u"admin";
    // The administrator is stored with no section; RoundSection picks one for each request
    // instead.
    const QString section = administrator ? QString() : outcome.section;
    if (!administrator && section.isEmpty()) {
        AppendAuditOrLog(db, {code, audit::LoginFailed, QStringLiteral("没有设置科室")});
        return ErrorAnswer(403, QStringLiteral("员工没有设置科室，不能登录系统!"));
    }
    // The client gets the raw token only through the cookie; the database keeps its hash, which
    // Authenticate recomputes from the cookie.
    const QString token = NewSessionToken();
    // The idle cut-off is taken from the same instant as the new session's lastSeen: with 30
    // minutes, sessions last seen before now minus 1800 seconds are ended.
    const BedsideSession session{code, section, clock_().toSecsSinceEpoch()};
    // Sessions left idle past their time (a tablet put away) go here.
    if (!EndIdleBedsideSessions(db, session.lastSeen - IdleSeconds(db), &error))
        return ErrorAnswer(503, QStringLiteral("登录失败：") + error);
    const QString detail = administrator ? QString() : QStringLiteral("科室：") + section;
    // A login the audit cannot keep is refused, as at a workstation.
    if (!AuditedChange(
            db, {code, audit::Login, detail},
            [&](QString* reason) {
                return AddBedsideSession(db, SessionTokenHash(token), session, reason);
            },
            &error))
        return ErrorAnswer(503, QStringLiteral("登录失败：") + error);
    // SessionAnswer then returns the CSRF token derived from the new token, so the page can post
    // without first asking /api/session.
    Caller caller{token, code, section, administrator};
    WebResponse response = SessionAnswer(caller);
    response.headers.emplace_back("Set-Cookie", SessionCookie(token, false));
    return response;
}

// Reached only after Authenticate and the CSRF check in Route; if the audited change fails, the
// answer is 503 and no clearing cookie is sent.
WebResponse BedsideService::Logout(Database& db, const Caller& caller)
{
    QString error;
    if (!AuditedChange(
            db, {caller.user, audit::Logout},
            [&](QString* reason) {
                return EndBedsideSession(db, SessionTokenHash(caller.token), reason);
            },
            &error))
        return ErrorAnswer(503, error);
    WebResponse response = JsonAnswer(200, {});
    response.headers.emplace_back("Set-Cookie", SessionCookie(QString(), true));
    return response;
}

} // namespace kelvaro
