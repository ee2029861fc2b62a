#pragma once
#include "interop/AllowedPeers.h"
#include "interop/CollapsingLog.h"
#include "interop/MllpConnection.h"

#include <QHostAddress>
#include <QList>
#include <QSslConfiguration>
#include <QTcpServer>

class QSslSocket;

#include <memory>
#include <optional>

namespace kelvaro
{

// Who may connect and how many at once.
struct MllpServerSettings {
    MllpConnectionLimits limits;
    // At the limit a new client takes the place of the connection that has
    // been quiet longest: a well-behaved client always gets in, and what
    // holds a place without using it is the first to go.
    int maxConnections = 64;
    // Over TLS a connection takes a place only once its handshake is done.
    // Handshakes not yet done have their own small bound (beyond it the
    // oldest goes) and a short time, so that clients that never finish one
    // cannot take the places of those that did.
    int maxHandshakes = 16;
    int handshakeSeconds = 10;
    AllowedPeers allowed;
    // With it, MLLP over TLS: a client that does not pass the handshake
    // (none at all, or no certificate when one is asked for) is refused.
    std::optional<QSslConfiguration> tls;
};

// Listens for MLLP connections and answers every frame with what `answer`
// gives for it, each connection's frames in the order they came. A client
// that leaves in the middle of a frame loses only that frame. `log` gets the
// lines of the connections and of the listener itself.
class MllpServer : public QTcpServer
{
    Q_OBJECT

public:
    MllpServer(MllpAnswer answer, CollapsingLog::Writer log, MllpServerSettings settings,
               QObject* parent = nullptr);

    bool Listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    quint16 Port() const { return serverPort(); }
    // Stops listening and closes every connection.
    void Close();

Q_SIGNALS:
    // A connection was refused (not allowed, or failing the TLS handshake)
    // and closed: who and why.
    void Refused(const QString& peer, const QString& reason);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::unique_ptr<QTcpSocket> Socket(qintptr descriptor) const;
    void Serve(std::unique_ptr<QTcpSocket> socket);
    void Refuse(const QHostAddress& peer, const QString& reason);
    void Handshake(MllpConnection* connection, QSslSocket& socket);
    void Admit(MllpConnection* connection);
    void MakeRoom();

    MllpAnswer answer_;
    CollapsingLog::Writer write_;
    CollapsingLog log_;
    MllpServerSettings settings_;
    QList<MllpConnection*> connections_;
    QList<MllpConnection*> handshaking_;
};

} // namespace kelvaro
