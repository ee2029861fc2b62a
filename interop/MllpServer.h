#pragma once
#include "interop/MllpFramer.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <functional>

namespace kelvaro
{

// Listens for MLLP connections, any number at once, and answers every frame
// with the bytes `answer` gives for it, in the order the frames came. A client
// that leaves in the middle of a frame loses only that frame.
class MllpServer : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<QByteArray(const MllpFrame& frame)>;
    MllpServer(Answer answer, qsizetype frameLimit, QObject* parent = nullptr);

    bool Listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    quint16 Port() const { return server_.serverPort(); }
    void Close() { server_.close(); }

private:
    void Accept();

    Answer answer_;
    qsizetype frameLimit_;
    QTcpServer server_;
};

} // namespace kelvaro
