#include "web/WebServer.h"

#include "common/ReportError.h"
#include "web/RequestDeadlines.h"
#include "web/SerialWorker.h"
#include "web/WebServerCallbacks.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace kelvaro
{

// TLS 1.3, or 1.2 with an ephemeral elliptic-curve key exchange and an AEAD
// cipher: what a hospital's review asks of a service with patient data.
constexpr char TlsPriorities[] =
    "SECURE128:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:-CIPHER-ALL:+AES-128-GCM:+AES-256-GCM:"
    "+CHACHA20-POLY1305:-MAC-ALL:+AEAD:-KX-ALL:+ECDHE-RSA:+ECDHE-ECDSA";

// What a request has gathered between the library's calls, from its request
// line to its end.
struct WebServer::Pending {
    WebRequest request;
    qsizetype headerBytes = 0;
    bool begun = false; // the handler has seen its headers
    bool tooLarge = false;
    bool answered = false; // `answer` was made in turn
    WebResponse answer;
    RequestDeadlines::Connection* connection = nullptr;
};

namespace
{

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

WebServer::WebServer(Handler handler, Allows allows, Refused refused, InTurn inTurn)
    : handler_(std::move(handler)), allows_(std::move(allows)), refused_(std::move(refused)),
      inTurn_(std::move(inTurn))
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
    unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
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
    worker_ = std::make_unique<SerialWorker>();
    deadlines_ = std::make_unique<RequestDeadlines>(
        std::chrono::seconds(settings.limits.requestSeconds),
        std::chrono::seconds(settings.limits.idleSeconds),
        [this](const QString& peer) { refused_(peer, QStringLiteral("请求过慢")); });
    daemon_ = MHD_start_daemon(
        flags, settings.port, WebServerCallbacks::Accept, this, WebServerCallbacks::Request, this,
        MHD_OPTION_SOCK_ADDR, bind, MHD_OPTION_THREAD_POOL_SIZE, unsigned(settings.threads),
        MHD_OPTION_CONNECTION_LIMIT, unsigned(settings.limits.maxConnections),
        MHD_OPTION_CONNECTION_TIMEOUT, unsigned(settings.limits.idleSeconds),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_NOTIFY_CONNECTION,
        WebServerCallbacks::Connection, this, MHD_OPTION_URI_LOG_CALLBACK,
        WebServerCallbacks::RequestLine, this, MHD_OPTION_NOTIFY_COMPLETED,
        WebServerCallbacks::Completed, this,
        // Held to the letter of HTTP/1.1 (a Host header, no stray spaces).
        MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_ARRAY, tls ? tlsOptions : plain,
        MHD_OPTION_END);
    if (!daemon_) {
        Stop();
        return ReportError(
            tls ? QStringLiteral("无法用此证书和密钥在 %1:%2 监听（或该地址已被占用）")
                      .arg(settings.address)
                      .arg(settings.port)
                : QStringLiteral("无法在 %1:%2 监听").arg(settings.address).arg(settings.port),
            error);
    }
    return true;
}

// The requests waiting their turn are answered first: the library cannot
// stop with connections set aside.
void WebServer::Stop()
{
    if (worker_)
        worker_->Stop();
    if (daemon_)
        MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    deadlines_.reset();
    worker_.reset();
}

quint16 WebServer::Port() const
{
    if (!daemon_)
        return 0;
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    return info ? info->port : 0;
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
    if (!*state)
        *state = OnRequestLine(connection);
    Pending& pending = *static_cast<Pending*>(*state);
    if (pending.answered)
        return Queue(connection, pending);
    if (!pending.begun) {
        pending.request.method = QString::fromLatin1(method);
        pending.request.path = QString::fromUtf8(url);
    }
    if (!Gathered(connection, pending, uploadData, uploadSize))
        return MHD_YES;
    if (pending.connection)
        deadlines_->Whole(pending.connection);
    if (pending.tooLarge) // answered as too long, whatever of it came
        pending.request.body.resize(settings_.limits.bodyBytes + 1);
    else if (inTurn_ && pending.headerBytes <= settings_.limits.headerBytes &&
             inTurn_(pending.request)) {
        AnswerInTurn(connection, pending);
        return MHD_YES;
    }
    pending.answer = Answer(pending.request, pending.headerBytes);
    return Queue(connection, pending);
}

// Takes what the library hands over of the request; true once it is to be
// answered: whole, or beyond a limit.
bool WebServer::Gathered(MHD_Connection* connection, Pending& pending, const char* uploadData,
                         size_t* uploadSize)
{
    if (!pending.begun) {
        pending.begun = true;
        pending.request.secure = !settings_.certificatePem.isEmpty();
        pending.headerBytes =
            pending.request.method.size() + pending.request.path.toUtf8().size() + 12;
        MHD_get_connection_values(connection, MHD_HEADER_KIND, TakeValue, &pending);
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, TakeValue, &pending);
        const qlonglong declared =
            pending.request.Header(QStringLiteral("content-length")).toLongLong();
        pending.tooLarge = declared > settings_.limits.bodyBytes;
        // The body, if any, comes in the next calls.
        return pending.tooLarge || pending.headerBytes > settings_.limits.headerBytes;
    }
    if (*uploadSize == 0)
        return true;
    if (pending.request.body.size() + qsizetype(*uploadSize) > settings_.limits.bodyBytes)
        pending.tooLarge = true;
    else
        pending.request.body.append(uploadData, qsizetype(*uploadSize));
    *uploadSize = 0;
    return false;
}

// The connection is set aside until its answer is made on the worker, then
// the library calls again for it (`answered`).
void WebServer::AnswerInTurn(MHD_Connection* connection, Pending& pending)
{
    MHD_suspend_connection(connection);
    worker_->Post([this, connection, &pending] {
        pending.answer = Answer(pending.request, pending.headerBytes);
        pending.answered = true;
        MHD_resume_connection(connection);
    });
}

int WebServer::Queue(MHD_Connection* connection, const Pending& pending)
{
    const WebResponse& response = pending.answer;
    MHD_Response* answer = MHD_create_response_from_buffer(
        size_t(response.body.size()), const_cast<char*>(response.body.constData()),
        MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(answer, "Content-Type", response.contentType.constData());
    for (const auto& [name, value] : response.headers)
        MHD_add_response_header(answer, name.constData(), value.constData());
    if (pending.tooLarge || response.status == 431)
        MHD_add_response_header(answer, "Connection", "close");
    const MHD_Result queued = MHD_queue_response(connection, unsigned(response.status), answer);
    MHD_destroy_response(answer);
    return queued;
}

int WebServer::OnAccept(const QString& address)
{
    if (!allows_ || allows_(address))
        return MHD_YES;
    refused_(address, QStringLiteral("不在 --allow 之内"));
    return MHD_NO;
}

// Each connection's deadlines, from its start to its end.
void WebServer::OnConnection(MHD_Connection* connection, void** context, bool opened)
{
    if (!opened) {
        if (*context)
            deadlines_->Closed(static_cast<RequestDeadlines::Connection*>(*context));
        *context = nullptr;
        return;
    }
    const MHD_ConnectionInfo* socket =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    const MHD_ConnectionInfo* peer =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (socket && peer)
        *context = deadlines_->Opened(socket->connect_fd,
                                      WebServerCallbacks::AddressText(peer->client_addr));
}

void* WebServer::OnRequestLine(MHD_Connection* connection)
{
    auto* pending = new Pending;
    if (const MHD_ConnectionInfo* peer =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
        pending->request.peer = WebServerCallbacks::AddressText(peer->client_addr);
    if (const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT))
        pending->connection = static_cast<RequestDeadlines::Connection*>(info->socket_context);
    if (pending->connection)
        deadlines_->Begun(pending->connection);
    return pending;
}

// A request the library refused itself (a malformed header, an HTTP version
// it does not speak) never reached the handler: it is counted as one the
// handler refused.
void WebServer::OnCompleted(void** state, int termination)
{
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(*state));
    *state = nullptr;
    if (!pending)
        return;
    if (pending->connection)
        deadlines_->Answered(pending->connection);
    if (!pending->begun && termination == MHD_REQUEST_TERMINATED_WITH_ERROR)
        refused_(pending->request.peer, QStringLiteral("请求格式错误"));
}

} // namespace kelvaro
