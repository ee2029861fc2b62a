/*
 * A blocking HTTP/1.1 client over one loopback TCP socket. Get and Post write the request text,
 * including the kept cookie (and for Post the CSRF token and the body length), and hand it to
 * Send. Send writes it on the open socket or a fresh one and reads a single reply. Login posts the
 * credentials and, on a 200 reply, keeps the reply's cookie and "csrf" field for later requests.
 * ReadReply pulls bytes through Fill into buffer_ until the header end and Content-Length body
 * bytes have arrived; any surplus stays in the buffer for the next reply. Any failure closes the
 * socket, so a reply with status 0 means no answer.
 */
#include "support/HttpSession.h"

#include <QJsonDocument>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kelvaro::bench
{

namespace
{

// A server that has not answered in this long counts as no answer: as long
// as a browser waits.
constexpr timeval kAnswerWait = {300, 0};

// The head is split on '\n'. trimmed() drops each line's trailing '\r', the name is compared
// lowercased, and the first match wins. A line starting with ':' is skipped, and a missing header
// gives an empty value.
QByteArray HeaderValue(const QByteArray& head, const QByteArray& lowerName)
{
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == lowerName)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

QJsonObject HttpReply::Json() const
{
    // A body that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(body).object();
}

HttpSession::~HttpSession()
{
    Close();
}

HttpReply HttpSession::Get(const QByteArray& path)
{
    // The Cookie header is sent even before login, when cookie_ is still empty.
    return Send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + cookie_ + "\r\n\r\n");
}

HttpReply HttpSession::Post(const QByteArray& path, const QJsonObject& body)
{
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Content-Length is the byte size of the compact JSON that follows the blank line.
    return Send("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + cookie_ +
                "\r\nContent-Type: application/json\r\nX-CSRF-Token: " + csrf_ +
                "\r\nContent-Length: " + QByteArray::number(json.size()) + "\r\n\r\n" + json);
}

HttpReply HttpSession::Login(const QString& user, const QString& password)
{
    const HttpReply reply = Post(
        "/api/login", {{QStringLiteral("user"), user}, {QStringLiteral("password"), password}});
    if (reply.status == 200) {
        cookie_ = reply.cookie;
        csrf_ = reply.Json().value(QStringLiteral("csrf")).toString().toLatin1();
    }
    return reply;
}

// On the kept connection; once more on a new one when the server had closed
// it meanwhile (its idle timeout).
HttpReply HttpSession::Send(const QByteArray& request)
{
    // At most two tries. A retry happens only when the first try used a kept socket, because a
    // socket that was just opened and failed means the server cannot be reached.
    for (int attempt = 0; attempt < 2; ++attempt) {
        HttpReply reply;
        const bool kept = fd_ >= 0;
        if ((kept || Connect()) && Write(request) && ReadReply(reply))
            return reply;
        Close();
        if (!kept)
            break;
    }
    return {};
}

bool HttpSession::Connect()
{
    // TCP_NODELAY sends each small request at once. SO_RCVTIMEO makes recv fail after kAnswerWait,
    // so that Fill returns false.
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port_);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &kAnswerWait, sizeof kAnswerWait);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
        return true;
    Close();
    return false;
}

void HttpSession::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Buffered bytes belong to the closed connection and must not be parsed as part of the next
    // reply.
    fd_ = -1;
    buffer_.clear();
}

bool HttpSession::Write(const QByteArray& bytes)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n =
            ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

bool HttpSession::Fill()
{
    char chunk[16384];
    // recv returns 0 when the peer closes and -1 on an error or timeout; both end the read.
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0)
        return false;
    buffer_.append(chunk, n);
    return true;
}

// The server's answers carry their length.
bool HttpSession::ReadReply(HttpReply& reply)
{
    qsizetype end = -1;
    while ((end = buffer_.indexOf("\r\n\r\n")) < 0)
        if (!Fill())
            return false;
    const QByteArray head = buffer_.left(end);
    // A missing Content-Length reads as 0, giving an empty body.
    const qsizetype length = HeaderValue(head, "content-length").toLongLong();
    while (buffer_.size() < end + 4 + length)
        if (!Fill())
            return false;
    // The status code is the second word of the first line, so "HTTP/1.1 200 OK" gives 200. A line
    // with one word gives 0.
    const QList<QByteArray> status = head.left(head.indexOf('\r')).split(' ');
    reply.status = status.size() > 1 ? status.at(1).toInt() : 0;
    // Only "name=value" is kept; the attributes after the first ';' are dropped.
    reply.cookie = HeaderValue(head, "set-cookie").split(';').front();
    reply.body = buffer_.mid(end + 4, length);
    // Example: the header ends at 100 and the length is 50, so 100 + 4 + 50 = 154 bytes are
    // consumed.
    reply.bytes = end + 4 + length;
    buffer_.remove(0, reply.bytes);
    if (HeaderValue(head, "connection").toLower() == "close")
        Close();
    return true;
}

} // namespace kelvaro::bench
