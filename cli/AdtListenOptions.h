#pragma once
#include "interop/MllpServer.h"

#include <QHostAddress>
#include <QStringList>

namespace kelvaro
{

// The words of `adt-listen`: where it listens, and what its server allows.
struct AdtListenOptions {
    QHostAddress address;
    quint16 port = 0;
    MllpServerSettings server;
};

// False with the reason for the command's user when a word is wrong, a TLS
// file cannot be used or an option misses its partner.
bool ReadAdtListenOptions(const QStringList& args, AdtListenOptions& options, QString& error);

} // namespace kelvaro
