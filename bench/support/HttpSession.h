#pragma once
// A browser's side of the bedside server for the benchmarks: plain HTTP/1.1
// on loopback over one kept connection (opened again when the server has
// closed it), blocking, one request at a time. It keeps the session cookie
// and the cross-site token a login gives, as the page does.
#include <QByteArray>
#include <QJsonObject>

namespace kelvaro::bench
{

struct HttpReply {
    int status = 0;      // 0: no answer
    qsizetype bytes = 0; // as sent: status line, headers and body
    QByteArray cookie;   // "name=value" of a Set-Cookie
    QByteArray body;
    QJsonObject Json() const;
};

class HttpSession
{
public:
    explicit HttpSession(quint16 port) : port_(port) {}
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    HttpReply Get(const QByteArray& path);
    HttpReply Post(const QByteArray& path, const QJsonObject& body);
    // Logs in; on success the cookie and the token are kept.
    HttpReply Login(const QString& user, const QString& password);

private:
    HttpReply Send(const QByteArray& request);
    bool Connect();
    void Close();
    bool Write(const QByteArray& bytes);
    bool ReadReply(HttpReply& reply);
    bool Fill();

    quint16 port_;
    int fd_ = -1;
    QByteArray buffer_;
    QByteArray cookie_, csrf_;
};

} // namespace kelvaro::bench
