#pragma once
#include "interop/CollapsingLog.h"
#include "interop/Hl7Message.h"
#include "interop/MllpFramer.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <functional>

class QTcpSocket;

namespace kelvaro
{

// What a frame is answered with, and the line the log keeps of it.
struct MllpReply {
    QByteArray message;
    QString line;
};
// The answer to `frame`, sent by `peer` ("address:port").
using MllpAnswer = std::function<MllpReply(const MllpFrame& frame, const QString& peer)>;

// What one connection may hold, so that no client can make the listener
// grow: a frame being put together (beyond it only its start is kept),
// answers the client has not taken (beyond it the connection is not read
// until they drain) and time without a byte from the client.
struct MllpConnectionLimits {
    qsizetype frameBytes = MaxHl7MessageBytes;
    qsizetype unsentAnswerBytes = 64 * 1024;
    int idleSeconds = 60;
};

// One client's connection, over TCP or TLS: its frames are answered one by
// one in the order they came; the log gets a line for each (a line repeated
// is counted, not written again) and says why the listener closed it.
class MllpConnection : public QObject
{
    Q_OBJECT

public:
    // Takes `socket` (connected; for TLS, with its handshake started).
    MllpConnection(QTcpSocket* socket, const MllpConnectionLimits& limits, MllpAnswer answer,
                   const CollapsingLog::Writer& log, QObject* parent);

    QHostAddress PeerAddress() const { return peerAddress_; }
    // Since the client last sent a byte.
    qint64 QuietMilliseconds() const { return heard_.elapsed(); }
    // Closes the connection and logs why (nothing when `why` is empty).
    void Close(const QString& why = {});

Q_SIGNALS:
    // The connection has ended; the object goes when control returns to the
    // event loop.
    void Finished(MllpConnection* connection);
    // The client did not pass the TLS handshake.
    void Refused(const QString& reason);

private:
    void Serve();
    bool ReadSome();
    qint64 UnsentBytes() const;
    void Answer(const MllpFrame& frame);
    void HandshakeFailed();
    void Finish();

    QTcpSocket* socket_;
    MllpConnectionLimits limits_;
    MllpAnswer answer_;
    QHostAddress peerAddress_;
    QString peer_;
    CollapsingLog::Writer write_;
    CollapsingLog log_;
    MllpFramer framer_;
    QByteArray unread_;    // read from the socket
    qsizetype framed_ = 0; // of unread_, passed to the framer
    QElapsedTimer heard_;
    QTimer idle_;
    bool toldUnread_ = false;
    bool serving_ = false;
    bool finished_ = false;
};

} // namespace kelvaro
