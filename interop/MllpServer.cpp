/*
 * Accepts each incoming socket, refuses peers outside the allowed list and hands the rest to an
 * MllpConnection that the server parents. Plain TCP connections are admitted at once; TLS ones
 * wait in handshaking_ until encrypted, bounded in number and in time. Admitted connections live
 * in connections_, where the quietest one is closed to make room at the limit. Each connection's
 * Finished signal removes it from both lists, so neither list keeps a connection that has ended.
 */
#include "interop/MllpServer.h"

#include "common/ReportError.h"

#include <QSslSocket>
#include <QTimer>

#include <memory>
#include <unistd.h>

namespace kelvaro
{

MllpServer::MllpServer(MllpAnswer answer, CollapsingLog::Writer log, MllpServerSettings settings,
                       QObject* parent)
    : QTcpServer(parent), answer_(std::move(answer)), write_(std::move(log)), log_(write_),
      settings_(std::move(settings))
{
}

bool MllpServer::Listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (listen(address, port))
        return true;
    return ReportError(errorString(), error);
}

void MllpServer::Close()
{
    close();
    // Loops over a copy joined from both lists, because each Close finishes its connection and the
    // Finished handler then removes it from the lists.
    for (MllpConnection* connection : connections_ + handshaking_)
        connection->Close();
    log_.Flush();
}

void MllpServer::incomingConnection(qintptr descriptor)
{
    std::unique_ptr<QTcpSocket> socket = Socket(descriptor);
    if (!socket)
        return;
    if (!settings_.allowed.Allows(socket->peerAddress())) {
        Refuse(socket->peerAddress(), QStringLiteral("不在 --allow 允许的地址中"));
        socket->abort();
        return;
    }
    log_.Flush();
    Serve(std::move(socket));
}

// The connection listens to its socket before a TLS handshake starts, so
// that it hears the handshake fail.
void MllpServer::Serve(std::unique_ptr<QTcpSocket> socket)
{
    auto* tls = qobject_cast<QSslSocket*>(socket.get());
    if (tls)
        tls->setSslConfiguration(*settings_.tls);
    auto* connection =
        new MllpConnection(socket.release(), settings_.limits, answer_, write_, this);
    connect(connection, &MllpConnection::Finished, this, [this](MllpConnection* done) {
        connections_.removeOne(done);
        handshaking_.removeOne(done);
    });
    connect(connection, &MllpConnection::Refused, this, [this, connection](const QString& reason) {
        Refuse(connection->PeerAddress(), QStringLiteral("TLS: ") + reason);
    });
    if (tls)
        Handshake(connection, *tls);
    else
        Admit(connection);
}

void MllpServer::Handshake(MllpConnection* connection, QSslSocket& socket)
{
    // At the bound the oldest unfinished handshake is closed; its Finished handler removes it from
    // handshaking_ before the new one is appended, so the list stays at the bound.
    if (handshaking_.size() >= settings_.maxHandshakes)
        handshaking_.front()->Close(QStringLiteral("closed: %1 TLS handshakes unfinished at once")
                                        .arg(handshaking_.size()));
    handshaking_.append(connection);
    connect(&socket, &QSslSocket::encrypted, this, [this, connection] {
        handshaking_.removeOne(connection);
        Admit(connection);
    });
    // The timer has the connection as its context, so it does not fire once the connection is
    // gone; the contains check passes over connections that have already finished their handshake.
    QTimer::singleShot(settings_.handshakeSeconds * 1000, connection, [this, connection] {
        if (!handshaking_.contains(connection))
            return;
        const QString why =
            QStringLiteral("no TLS handshake within %1 s").arg(settings_.handshakeSeconds);
        connection->Close(QStringLiteral("closed: ") + why);
        Refuse(connection->PeerAddress(), QStringLiteral("TLS: ") + why);
    });
    socket.startServerEncryption();
}

void MllpServer::Admit(MllpConnection* connection)
{
    if (connections_.size() >= settings_.maxConnections)
        MakeRoom();
    connections_.append(connection);
}

std::unique_ptr<QTcpSocket> MllpServer::Socket(qintptr descriptor) const
{
    std::unique_ptr<QTcpSocket> socket;
    if (settings_.tls)
        socket = std::make_unique<QSslSocket>();
    else
        socket = std::make_unique<QTcpSocket>();
    // When the socket cannot take the descriptor, nothing owns it, so it is closed here.
    if (socket->setSocketDescriptor(descriptor))
        return socket;
    ::close(int(descriptor));
    return nullptr;
}

// Every connection the listener will not serve is refused here, and the log
// says whom and why.
void MllpServer::Refuse(const QHostAddress& peer, const QString& reason)
{
    log_.Write(QStringLiteral("拒绝 %1：%2").arg(peer.toString(), reason));
    Q_EMIT Refused(peer.toString(), reason);
}

void MllpServer::MakeRoom()
{
    if (connections_.isEmpty())
        return;
    // Quietest means longest since its client last sent a byte; on a tie the earlier one in the
    // list is kept, and closing it removes it through Finished before Admit appends.
    MllpConnection* quietest = connections_.front();
    for (MllpConnection* connection : connections_) {
        if (connection->QuietMilliseconds() > quietest->QuietMilliseconds())
            quietest = connection;
    }
    quietest->Close(QStringLiteral("为新客户端腾出位置而关闭（已有 %1 个连接，"
                                   "--max-connections）")
                        .arg(connections_.size()));
}

} // namespace kelvaro
