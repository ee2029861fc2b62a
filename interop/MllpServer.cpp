#include "interop/MllpServer.h"

#include "common/ReportError.h"

#include <QTcpSocket>

#include <memory>

namespace kelvaro
{

MllpServer::MllpServer(Answer answer, qsizetype frameLimit, QObject* parent)
    : QObject(parent), answer_(std::move(answer)), frameLimit_(frameLimit)
{
    connect(&server_, &QTcpServer::newConnection, this, &MllpServer::Accept);
}

bool MllpServer::Listen(const QHostAddress& address, quint16 port, QString* error)
{
    if (server_.listen(address, port))
        return true;
    return ReportError(server_.errorString(), error);
}

void MllpServer::Accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        auto framer = std::make_shared<MllpFramer>(frameLimit_);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, framer] {
            for (const MllpFrame& frame : framer->Feed(socket->readAll()))
                socket->write(MllpFramed(answer_(frame)));
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

} // namespace kelvaro
