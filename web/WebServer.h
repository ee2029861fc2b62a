#pragma once
#include "web/WebRequest.h"

#include <QString>
#include <functional>

struct MHD_Daemon;
struct MHD_Connection;

namespace kelvaro
{

// What the server holds every client to. A request line and headers longer
// than `headerBytes` get 431, a body longer than `bodyBytes` 413; a connection
// quiet for `idleSeconds` is closed; beyond `maxConnections` a new client is
// turned away until one ends.
struct WebServerLimits {
    int headerBytes = 16 * 1024;
    int bodyBytes = 64 * 1024;
    int idleSeconds = 30;
    int maxConnections = 256;
};

struct WebServerSettings {
    QString address = QStringLiteral("127.0.0.1");
    quint16 port = 0;                  // 0 takes a free one
    QByteArray certificatePem, keyPem; // both empty: plain HTTP
    WebServerLimits limits;
};

// An HTTPS server on libmicrohttpd: it parses HTTP and speaks TLS (1.2 with
// ECDHE and AEAD ciphers, or 1.3). Requests are answered one after another
// on the server's own thread, which `handler` runs on; `allows` is asked, on
// that thread, for every client address before its connection is taken, and
// `refused` told of every client turned away and every request refused for
// its form. Every answer carries the headers of a page with patient data.
class WebServer
{
public:
    using Handler = std::function<WebResponse(const WebRequest&)>;
    using Allows = std::function<bool(const QString& address)>;
    using Refused = std::function<void(const QString& address, const QString& reason)>;

    WebServer(Handler handler, Allows allows, Refused refused);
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

    // The library's callbacks.
    struct Pending;
    int OnRequest(MHD_Connection* connection, const char* url, const char* method,
                  const char* uploadData, size_t* uploadSize, void** state);
    int OnAccept(const QString& address);
    void OnCompleted(void** state);

private:
    Handler handler_;
    Allows allows_;
    Refused refused_;
    WebServerSettings settings_;
    MHD_Daemon* daemon_ = nullptr;
};

} // namespace kelvaro
