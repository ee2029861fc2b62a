#include "interop/AllowedPeers.h"

#include "common/ReportError.h"

namespace kelvaro
{

bool AllowedPeers::Add(const QString& text, QString* error)
{
    const QHostAddress address(text.section(u'/', 0, 0));
    const int width = address.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
    bool ok = !address.isNull();
    int bits = width;
    if (ok && text.contains(u'/'))
        bits = text.section(u'/', 1).toInt(&ok);
    if (!ok || bits < 0 || bits > width)
        return ReportError(QStringLiteral("--allow 须为IP地址或网段（例如 "
                                          "10.1.0.0/16），而不是 %1")
                               .arg(text),
                           error);
    networks_.append({address, bits});
    return true;
}

// A client of an IPv6 socket that listens on both kinds comes as an
// IPv4-mapped address; it is matched as the IPv4 address it is.
bool AllowedPeers::Allows(const QHostAddress& peer) const
{
    if (networks_.isEmpty())
        return true;
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    const QHostAddress address = mapped ? QHostAddress(v4) : peer;
    for (const auto& [network, bits] : networks_) {
        if (address.isInSubnet(network, bits))
            return true;
    }
    return false;
}

} // namespace kelvaro
