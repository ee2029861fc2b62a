#include "interop/MllpConnection.h"

#include <QScopedValueRollback>
#include <QSslSocket>

namespace kelvaro
{

namespace
{

// Read at a time: the most a connection holds read but not yet framed.
constexpr qint64 ReadBytes = 64 * 1024;

QString PeerText(const QTcpSocket& socket)
{
    const QHostAddress address = socket.peerAddress();
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? u'[' + address.toString() + u']'
                             : address.toString();
    return host + u':' + QString::number(socket.peerPort());
}

} // namespace

MllpConnection::MllpConnection(QTcpSocket* socket, const MllpConnectionLimits& limits,
                               MllpAnswer answer, const CollapsingLog::Writer& log, QObject* parent)
    : QObject(parent), socket_(socket), limits_(limits), answer_(std::move(answer)),
      peerAddress_(socket->peerAddress()), peer_(PeerText(*socket)), write_(log), log_(log),
      framer_(limits.frameBytes)
{
    socket_->setParent(this);
    // Qt reads no more from the network than this while the connection waits.
    socket_->setReadBufferSize(ReadBytes);
    heard_.start();
    idle_.setSingleShot(true);
    idle_.setInterval(limits.idleSeconds * 1000);
    connect(&idle_, &QTimer::timeout, this,
            [this] { Close(QStringLiteral("已关闭：空闲 %1 秒").arg(limits_.idleSeconds)); });
    idle_.start();
    connect(socket_, &QIODevice::readyRead, this, &MllpConnection::Serve);
    connect(socket_, &QIODevice::bytesWritten, this, &MllpConnection::Serve);
    connect(socket_, &QAbstractSocket::disconnected, this, &MllpConnection::Finish);
    connect(socket_, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::SslHandshakeFailedError)
            HandshakeFailed();
    });
    if (auto* tls = qobject_cast<QSslSocket*>(socket_))
        connect(tls, &QSslSocket::encryptedBytesWritten, this, &MllpConnection::Serve);
}

void MllpConnection::Close(const QString& why)
{
    if (finished_)
        return;
    if (!why.isEmpty())
        log_.Write(peer_ + QStringLiteral(": ") + why);
    socket_->abort();
    Finish();
}

// Answers frame after frame while the client takes the answers; beyond the
// limit of answers not taken nothing more is read, so the client's own
// sending stalls until it reads. One frame a turn: the next waits for the
// event loop, so that every other connection is served in between and no
// client can hold the listener however fast it sends.
void MllpConnection::Serve()
{
    // A signal during an answer must not start a second loop on the same bytes.
    if (serving_)
        return;
    const QScopedValueRollback serving(serving_, true);
    while (!finished_) {
        if (UnsentBytes() >= limits_.unsentAnswerBytes) {
            // Past the collapsing log: the repeated answers go on counting.
            if (!toldUnread_)
                write_(peer_ + QStringLiteral("：客户端未取走应答，"
                                              "读取暂停，直到它取走"));
            toldUnread_ = true;
            return;
        }
        if (framed_ == unread_.size() && !ReadSome())
            return;
        QByteArrayView rest = QByteArrayView(unread_).sliced(framed_);
        MllpFrame frame;
        const bool ended = framer_.Next(rest, frame);
        framed_ = unread_.size() - rest.size();
        if (ended) {
            Answer(frame);
            QMetaObject::invokeMethod(this, &MllpConnection::Serve, Qt::QueuedConnection);
            return;
        }
    }
}

bool MllpConnection::ReadSome()
{
    unread_ = socket_->read(ReadBytes);
    framed_ = 0;
    if (unread_.isEmpty())
        return false;
    heard_.restart();
    idle_.start();
    return true;
}

qint64 MllpConnection::UnsentBytes() const
{
    const auto* tls = qobject_cast<const QSslSocket*>(socket_);
    return socket_->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

void MllpConnection::Answer(const MllpFrame& frame)
{
    const MllpReply reply = answer_(frame, peer_);
    socket_->write(MllpFramed(reply.message));
    log_.Write(peer_ + QStringLiteral(": ") + reply.line);
}

void MllpConnection::HandshakeFailed()
{
    if (finished_)
        return;
    Q_EMIT Refused(socket_->errorString());
    socket_->abort();
    Finish();
}

void MllpConnection::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    idle_.stop();
    log_.Flush();
    Q_EMIT Finished(this);
    deleteLater();
}

} // namespace kelvaro
