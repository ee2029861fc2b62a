#pragma once
#include <QSslConfiguration>
#include <QString>

namespace kelvaro
{

// The PEM files of a listener's TLS: its certificate (the chain after it may
// follow in the same file), its private key (not encrypted) and, when clients
// must show a certificate, the authority that signs theirs.
struct TlsFiles {
    QString certificate, key, authority;
};

// The server side of TLS from `files`: with an authority, a client without a
// certificate it signed is refused. False with the reason when a file cannot
// be read or holds nothing usable, or the key does not belong to the
// certificate, so that the listener never starts with a TLS that fails at
// its first client.
bool ReadTlsConfiguration(const TlsFiles& files, QSslConfiguration& configuration,
                          QString* error = nullptr);

} // namespace kelvaro
