#pragma once
// A client of the listener on a plain TCP connection, from a loopback
// address of its own choosing, that sends what it is told and waits for
// what comes back.
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace kelvaro::test
{

class MllpClient
{
public:
    bool Connect(const QString& port, const QString& from = QStringLiteral("127.0.0.1"))
    {
        if (!socket.bind(QHostAddress(from)))
            return false;
        socket.connectToHost(QHostAddress::LocalHost, port.toUShort());
        return socket.waitForConnected(30000);
    }

    void Send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }

    // The next `count` answers (each ends with 0x1C 0x0D), or those that
    // came before the listener closed the connection or half a minute passed
    // without a byte. Waiting sends what is still to be sent.
    QByteArray Answers(int count = 1)
    {
        received += socket.readAll();
        while (received.count("\x1c\r") < count &&
               socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(30000))
            received += socket.readAll();
        QByteArray answers;
        for (int i = 0; i < count && received.contains("\x1c\r"); ++i) {
            const qsizetype end = received.indexOf("\x1c\r") + 2;
            answers += received.left(end);
            received.remove(0, end);
        }
        return answers;
    }

    // True once the listener has closed the connection (or half a minute
    // passed); what came before it is in `received`.
    bool Closed()
    {
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(30000))
            received += socket.readAll();
        received += socket.readAll();
        return socket.state() != QAbstractSocket::ConnectedState;
    }

    QTcpSocket socket;
    QByteArray received;
};

} // namespace kelvaro::test
