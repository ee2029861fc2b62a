// The bedside server's request handling on any bytes a client sends: the
// input goes as it is over a connection to a server on the loopback address
// (libmicrohttpd parses it, the service answers it on a database of its own),
// the sending side is then closed. The server never falls over, and whatever
// it answers is HTTP; every answer of the service carries its policy headers
// and none leaks a session's token hash.
#include "FuzzCheck.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "web/BedsideService.h"
#include "web/WebServer.h"

#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

using namespace kelvaro;

namespace
{

struct Bench {
    QTemporaryDir dir;
    ConnectionSettings settings;
    std::unique_ptr<BedsideService> service;
    std::unique_ptr<WebServer> server;

    Bench()
    {
        settings.file = dir.filePath(QStringLiteral("QMDB.mdb"));
        settings.createFile = true;
        Database db;
        FUZZ_CHECK(db.Open(settings) && CreateSchema(db));
        service = std::make_unique<BedsideService>(settings);
        server = std::make_unique<WebServer>(
            [this](const WebRequest& request) { return service->Handle(request); },
            [](const QString&) { return true; },
            [this](const QString& address, const QString& reason) {
                service->Refused(address, reason);
            });
        WebServerSettings web;
        web.limits.idleSeconds = 2;
        FUZZ_CHECK(server->Start(web));
    }
};

QByteArray Exchange(quint16 port, const QByteArray& request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    FUZZ_CHECK(fd >= 0);
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    FUZZ_CHECK(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t n =
            ::send(fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += n;
    }
    ::shutdown(fd, SHUT_WR);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, n);
    ::close(fd);
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Bench bench;
    const QByteArray answer = Exchange(
        bench.server->Port(), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    FUZZ_CHECK(answer.isEmpty() || answer.startsWith("HTTP/1."));
    if (answer.contains("\r\nContent-Type: application/json"))
        FUZZ_CHECK(answer.contains("\r\nCache-Control: no-store\r\n") &&
                   answer.contains("frame-ancestors 'none'"));
    FUZZ_CHECK(!answer.contains("TokenHash"));
    return 0;
}
