#pragma once
#include "web/WebRequest.h"

#include <QString>
#include <functional>
#include <memory>

struct MHD_Daemon;
struct MHD_Connection;

namespace kelvaro
{

// What the server holds every client to. A request line and headers longer
// than `headerBytes` get 431, a body longer than `bodyBytes` 413; a connection
// quiet for `idleSeconds` is closed, and so is one whose request has not come
// whole within `requestSeconds` (a client trickling it); beyond
// `maxConnections` a new client is turned away until one ends.
struct WebServerLimits {
    int headerBytes = 16 * 1024;
    int bodyBytes = 64 * 1024;
    int idleSeconds = 30;
    int requestSeconds = 10;
    int maxConnections = 256;
};

struct WebServerSettings {
    QString address = QStringLiteral("127.0.0.1");
    quint16 port = 0;                  // 0 takes a free one
    QByteArray certificatePem, keyPem; // both empty: plain HTTP
    WebServerLimits limits;
    // Requests answered at once: most of a request's time is spent waiting
    // for the database, and a connection waits for the others of its thread.
    int threads = 8;
};

class RequestDeadlines;
class SerialWorker;

// An HTTPS server on libmicrohttpd: it parses HTTP and speaks TLS (1.2 with
// ECDHE and AEAD ciphers, or 1.3). Requests are answered by the server's
// `threads` threads at once, each connection by one of them, which `handler`
// runs on. Requests `inTurn` names are answered one at a time on a thread of
// their own, their connections set aside meanwhile: a login's password check
// takes a fifth of a second and 64 MiB, so it holds neither the other
// requests nor more memory than one check. `allows` is asked for every
// client address before its connection is taken, and `refused` told of every
// client turned away and every request refused for its form or its slowness;
// both on any of the threads. Every answer carries the headers of a page
// with patient data.
class WebServer
{
public:
    using Handler = std::function<WebResponse(const WebRequest&)>;
    using Allows = std::function<bool(const QString& address)>;
    using Refused = std::function<void(const QString& address, const QString& reason)>;
    using InTurn = std::function<bool(const WebRequest&)>;

    WebServer(Handler handler, Allows allows, Refused refused, InTurn inTurn = {});
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    bool Start(const WebServerSettings& settings, QString* error = nullptr);
    void Stop();
    quint16 Port() const;

    // What a request comes to: its checks against the limits, then the
    // handler, then the headers every answer carries. Used by the server for
    // each request, and by the fuzz target without a socket.
    WebResponse Answer(const WebRequest& request, qsizetype headerBytes) const;

    // The library's callbacks (web/WebServer_Connections.cpp).
    struct Pending;
    int OnRequest(MHD_Connection* connection, const char* url, const char* method,
                  const char* uploadData, size_t* uploadSize, void** state);
    int OnAccept(const QString& address);
    void OnConnection(MHD_Connection* connection, void** context, bool opened);
    void* OnRequestLine(MHD_Connection* connection);
    void OnCompleted(void** state, int termination);

private:
    bool Gathered(MHD_Connection* connection, Pending& pending, const char* uploadData,
                  size_t* uploadSize);
    void AnswerInTurn(MHD_Connection* connection, Pending& pending);
    static int Queue(MHD_Connection* connection, const Pending& pending);

    Handler handler_;
    Allows allows_;
    Refused refused_;
    InTurn inTurn_;
    WebServerSettings settings_;
    std::unique_ptr<SerialWorker> worker_;
    std::unique_ptr<RequestDeadlines> deadlines_;
    MHD_Daemon* daemon_ = nullptr;
};

} // namespace kelvaro
