#pragma once
#include "interop/AllowedPeers.h"
#include "web/WebServer.h"

#include <QHostAddress>
#include <QStringList>

namespace kelvaro
{

// The words of `serve`: where it listens, its certificate and key, whom it
// serves and how many at once.
struct ServeOptions {
    QHostAddress address;
    WebServerSettings server;
    AllowedPeers allowed;
};

// False with the reason for the command's user when a word is wrong, the
// certificate or key cannot be used, or plain HTTP is asked for an address
// other than a loopback one.
bool ReadServeOptions(const QStringList& args, ServeOptions& options, QString& error);

} // namespace kelvaro
