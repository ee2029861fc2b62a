#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <utility>
#include <vector>

namespace kelvaro
{

// One HTTP request as the bedside service reads it: the library has parsed
// it and held it to the limits (web/WebServer.h).
struct WebRequest {
    QString method;                // "GET", "POST", …
    QString path;                  // "/api/round", without the query
    QMap<QString, QString> query;  // the query's arguments, decoded
    QMap<QString, QString> header; // by lower-case name
    QByteArray body;
    QString peer; // the client's address, as text
    bool secure = false;

    QString Header(const QString& lowerName) const { return header.value(lowerName); }
    // The value of the cookie `name`; empty when there is none.
    QString Cookie(const QString& name) const;
};

// The answer. The server adds the headers every answer carries.
struct WebResponse {
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
};

} // namespace kelvaro
