#include "web/WebServer.h"

#include "common/ReportError.h"

#include <QUrl>
#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

namespace kelvaro
{

// TLS 1.3, or 1.2 with an ephemeral elliptic-curve key exchange and an AEAD
// cipher: what a hospital's review asks of a service with patient data.
constexpr char TlsPriorities[] =
    "SECURE128:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:-CIPHER-ALL:+AES-128-GCM:+AES-256-GCM:"
    "+CHACHA20-POLY1305:-MAC-ALL:+AEAD:-KX-ALL:+ECDHE-RSA:+ECDHE-ECDSA";

// What a request has gathered between the library's calls.
struct WebServer::Pending {
    WebRequest request;
    qsizetype headerBytes = 0;
    bool tooLarge = false;
};

namespace
{

QString AddressText(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return QString::fromLatin1(text);
}

MHD_Result Accept(void* server, const sockaddr* address, socklen_t)
{
    return MHD_Result(static_cast<WebServer*>(server)->OnAccept(AddressText(address)));
}

MHD_Result Request(void* server, MHD_Connection* connection, const char* url, const char* method,
                   const char*, const char* uploadData, size_t* uploadSize, void** state)
{
    return MHD_Result(static_cast<WebServer*>(server)->OnRequest(connection, url, method,
                                                                 uploadData, uploadSize, state));
}

void Completed(void* server, MHD_Connection*, void** state, MHD_RequestTerminationCode)
{
    static_cast<WebServer*>(server)->OnCompleted(state);
}

MHD_Result TakeValue(void* into, MHD_ValueKind kind, const char* key, const char* value)
{
    auto* pending = static_cast<WebServer::Pending*>(into);
    const QString name = QString::fromUtf8(key);
    const QString text = QString::fromUtf8(value ? value : "");
    if (kind == MHD_HEADER_KIND) {
        pending->request.header.insert(name.toLower(), text);
        pending->headerBytes += qsizetype(qstrlen(key) + qstrlen(value) + 4);
    } else {
        pending->request.query.insert(name, text);
        pending->headerBytes += qsizetype(qstrlen(key) + qstrlen(value) + 2);
    }
    return MHD_YES;
}

// The headers of every answer: nothing of it is kept by a browser or a proxy,
// it runs no script but the server's own files, and no other site frames it.
void AddCommonHeaders(WebResponse& response, bool secure)
{
    response.headers.emplace_back("Cache-Control", "no-store");
    response.headers.emplace_back(
        "Content-Security-Policy",
        "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
        "connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'self'; "
        "frame-ancestors 'none'");
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    response.headers.emplace_back("X-Frame-Options", "DENY");
    response.headers.emplace_back("Referrer-Policy", "no-referrer");
    if (secure)
        response.headers.emplace_back("Strict-Transport-Security", "max-age=31536000");
}

WebResponse Refusal(int status, const QString& text)
{
    WebResponse response;
    response.status = status;
    response.body = QStringLiteral("{\"error\":\"%1\"}").arg(text).toUtf8();
    return response;
}

bool SocketAddress(const QString& text, quint16 port, sockaddr_in& v4, sockaddr_in6& v6, bool& ipv6)
{
    const QByteArray address = text.toLatin1();
    v4 = {};
    v6 = {};
    ipv6 = false;
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    if (inet_pton(AF_INET, address.constData(), &v4.sin_addr) == 1)
        return true;
    ipv6 = true;
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    return inet_pton(AF_INET6, address.constData(), &v6.sin6_addr) == 1;
}

} // namespace

WebServer::WebServer(Handler handler, Allows allows, Refused refused)
    : handler_(std::move(handler)), allows_(std::move(allows)), refused_(std::move(refused))
{
}

WebServer::~WebServer()
{
    Stop();
}

bool WebServer::Start(const WebServerSettings& settings, QString* error)
{
    settings_ = settings;
    sockaddr_in v4;
    sockaddr_in6 v6;
    bool ipv6 = false;
    if (!SocketAddress(settings.address, settings.port, v4, v6, ipv6))
        return ReportError(QStringLiteral("%1 不是IP地址").arg(settings.address), error);
    const bool tls = !settings.certificatePem.isEmpty();
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD;
    if (tls)
        flags |= MHD_USE_TLS;
    if (ipv6)
        flags |= MHD_USE_IPv6;
    const auto* bind =
        ipv6 ? reinterpret_cast<const sockaddr*>(&v6) : reinterpret_cast<const sockaddr*>(&v4);
    // Room for the request line and headers at their limit, with the
    // library's own bookkeeping; the body is copied out as it comes.
    const size_t memory = size_t(settings.limits.headerBytes) * 2 + 16 * 1024;
    const MHD_OptionItem tlsOptions[] = {
        {MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(settings.certificatePem.constData())},
        {MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(settings.keyPem.constData())},
        {MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char*>(TlsPriorities)},
        {MHD_OPTION_END, 0, nullptr},
    };
    const MHD_OptionItem plain[] = {{MHD_OPTION_END, 0, nullptr}};
    daemon_ = MHD_start_daemon(
        flags, settings.port, Accept, this, Request, this, MHD_OPTION_SOCK_ADDR, bind,
        MHD_OPTION_CONNECTION_LIMIT, unsigned(settings.limits.maxConnections),
        MHD_OPTION_CONNECTION_TIMEOUT, unsigned(settings.limits.idleSeconds),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_NOTIFY_COMPLETED, Completed, this,
        // Held to the letter of HTTP/1.1 (a Host header, no stray spaces).
        MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_ARRAY, tls ? tlsOptions : plain,
        MHD_OPTION_END);
    if (!daemon_)
        return ReportError(
            tls ? QStringLiteral("无法用此证书和密钥在 %1:%2 监听（或该地址已被占用）")
                      .arg(settings.address)
                      .arg(settings.port)
                : QStringLiteral("无法在 %1:%2 监听").arg(settings.address).arg(settings.port),
            error);
    return true;
}

void WebServer::Stop()
{
    if (daemon_)
        MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

quint16 WebServer::Port() const
{
    if (!daemon_)
        return 0;
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    return info ? info->port : 0;
}

int WebServer::OnAccept(const QString& address)
{
    if (!allows_ || allows_(address))
        return MHD_YES;
    refused_(address, QStringLiteral("不在 --allow 之内"));
    return MHD_NO;
}

WebResponse WebServer::Answer(const WebRequest& request, qsizetype headerBytes) const
{
    WebResponse response;
    if (headerBytes > settings_.limits.headerBytes) {
        refused_(request.peer, QStringLiteral("请求头过长"));
        response = Refusal(431, QStringLiteral("请求头过长"));
    } else if (request.body.size() > settings_.limits.bodyBytes) {
        refused_(request.peer, QStringLiteral("请求体过长"));
        response = Refusal(413, QStringLiteral("请求体过长"));
    } else {
        response = handler_(request);
        if (response.status == 400)
            refused_(request.peer, QStringLiteral("请求格式错误"));
    }
    AddCommonHeaders(response, request.secure);
    return response;
}

int WebServer::OnRequest(MHD_Connection* connection, const char* url, const char* method,
                         const char* uploadData, size_t* uploadSize, void** state)
{
    auto* pending = static_cast<Pending*>(*state);
    if (!pending) {
        pending = new Pending;
        *state = pending;
        pending->request.method = QString::fromLatin1(method);
        pending->request.path = QString::fromUtf8(url);
        pending->request.secure = !settings_.certificatePem.isEmpty();
        pending->headerBytes = qsizetype(qstrlen(url) + qstrlen(method) + 12);
        MHD_get_connection_values(connection, MHD_HEADER_KIND, TakeValue, pending);
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, TakeValue, pending);
        if (const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
            pending->request.peer = AddressText(info->client_addr);
        const qlonglong declared =
            pending->request.Header(QStringLiteral("content-length")).toLongLong();
        pending->tooLarge = declared > settings_.limits.bodyBytes;
        if (!pending->tooLarge && pending->headerBytes <= settings_.limits.headerBytes)
            return MHD_YES; // the body, if any, comes in the next calls
    } else if (*uploadSize > 0) {
        if (pending->request.body.size() + qsizetype(*uploadSize) > settings_.limits.bodyBytes)
            pending->tooLarge = true;
        else
            pending->request.body.append(uploadData, qsizetype(*uploadSize));
        *uploadSize = 0;
        return MHD_YES;
    }
    if (pending->tooLarge) // answered as too long, whatever of it came
        pending->request.body.resize(settings_.limits.bodyBytes + 1);
    const WebResponse response = Answer(pending->request, pending->headerBytes);
    MHD_Response* answer = MHD_create_response_from_buffer(
        size_t(response.body.size()), const_cast<char*>(response.body.constData()),
        MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(answer, "Content-Type", response.contentType.constData());
    for (const auto& [name, value] : response.headers)
        MHD_add_response_header(answer, name.constData(), value.constData());
    if (pending->tooLarge || response.status == 431)
        MHD_add_response_header(answer, "Connection", "close");
    const MHD_Result queued = MHD_queue_response(connection, unsigned(response.status), answer);
    MHD_destroy_response(answer);
    return queued;
}

void WebServer::OnCompleted(void** state)
{
    delete static_cast<Pending*>(*state);
    *state = nullptr;
}

} // namespace kelvaro
