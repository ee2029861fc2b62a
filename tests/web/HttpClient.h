#pragma once
// A browser's side of the bedside server for the tests: each request on a
// TLS connection of its own (the server's certificate is the test's), raw
// bytes out, the answer read until the server closes. It keeps the session
// cookie and the cross-site token a login gives, as the page does.
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSslSocket>
#include <gtest/gtest.h>

namespace kelvaro::test
{

struct HttpAnswer {
    int status = 0;                            // 0: no answer
    QMultiMap<QByteArray, QByteArray> headers; // by lower-case name
    QByteArray body;
    QJsonObject Json() const { return QJsonDocument::fromJson(body).object(); }
    QByteArray Header(const QByteArray& name) const { return headers.value(name); }
};

inline HttpAnswer ParseAnswer(const QByteArray& bytes)
{
    HttpAnswer answer;
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return answer;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    const QList<QByteArray> status = lines.front().split(' ');
    answer.status = status.size() > 1 ? status.at(1).toInt() : 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            answer.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                  lines[i].mid(colon + 1).trimmed());
    }
    answer.body = bytes.mid(end + 4);
    return answer;
}

class HttpClient
{
public:
    explicit HttpClient(quint16 port) : port_(port) {}

    // An open connection to the server, its handshake done.
    std::unique_ptr<QSslSocket> Connect() const
    {
        auto socket = std::make_unique<QSslSocket>();
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port_);
        if (!socket->waitForEncrypted(30000))
            ADD_FAILURE() << "no TLS: " << socket->errorString().toStdString();
        return socket;
    }

    // Everything the server sends until it closes (or half a minute passes).
    static QByteArray ReadAll(QSslSocket& socket)
    {
        QByteArray bytes = socket.readAll();
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(30000))
            bytes += socket.readAll();
        return bytes + socket.readAll();
    }

    HttpAnswer SendRaw(const QByteArray& request) const
    {
        const auto socket = Connect();
        socket->write(request);
        socket->flush();
        return ParseAnswer(ReadAll(*socket));
    }

    QByteArray Request(const QByteArray& method, const QByteArray& path,
                       const QByteArray& body = {},
                       const QByteArray& type = "application/json") const
    {
        QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!cookie.isEmpty())
            request += "Cookie: " + cookie + "\r\n";
        if (method == "POST")
            request += "Content-Type: " + type + "\r\nX-CSRF-Token: " + csrf + "\r\n";
        request += "Content-Length: " + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body;
        return request;
    }

    HttpAnswer Get(const QByteArray& path) const { return SendRaw(Request("GET", path)); }
    HttpAnswer Post(const QByteArray& path, const QJsonObject& body) const
    {
        return SendRaw(Request("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }

    // Logs in; on success the cookie and the token are kept.
    HttpAnswer Login(const QString& user, const QString& password)
    {
        const HttpAnswer answer = Post(
            "/api/login", {{QStringLiteral("user"), user}, {QStringLiteral("password"), password}});
        if (answer.status == 200) {
            cookie = answer.Header("set-cookie").split(';').front();
            csrf = answer.Json().value(QStringLiteral("csrf")).toString().toLatin1();
        }
        return answer;
    }

    QByteArray cookie, csrf;

private:
    quint16 port_;
};

} // namespace kelvaro::test
