#pragma once
#include <QHostAddress>
#include <QList>
#include <QPair>

namespace kelvaro
{

// The addresses a listener takes connections from: single addresses and
// networks ("10.1.2.3", "10.1.0.0/16", "fd00::/8"). None given: every address.
class AllowedPeers
{
public:
    // Adds "ADDR" or "ADDR/BITS"; false with the reason when it is neither.
    bool Add(const QString& text, QString* error = nullptr);
    bool Allows(const QHostAddress& peer) const;

private:
    QList<QPair<QHostAddress, int>> networks_;
};

} // namespace kelvaro
