/*
 * Runs the adt-listen command: it reads the port and an optional bind address, opens the home
 * database with an ADT receiver, and serves MLLP frames until SIGTERM or SIGINT. Each frame goes
 * to the receiver; its summary is printed to standard error and its acknowledgement is returned to
 * the sender. The Qt event loop carries both the server and the signal notifier, and the server is
 * closed once that loop returns.
 */
#include "app/Commands.h"

#include "app/CommandOptions.h"
#include "app/CommandReceiver.h"
#include "interop/MllpServer.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace kelvaro
{

namespace
{

int Fail(const QString& message)
{
    QTextStream(stderr) << "kelvaro: adt-listen: " << message << "\n";
    return 1;
}

// This is the write end of the socket pair, kept global because the signal handler can reach no
// object; it is -1 while no watch is armed.
int signalWriter = -1;

void WakeOnSignal(int)
{
    const char byte = 1;
    // A signal handler may only do async-signal-safe work such as write(); the result is ignored,
    // as the handler has nothing to report it to.
    [[maybe_unused]] const ssize_t written = ::write(signalWriter, &byte, 1);
}

// SIGTERM and SIGINT end the event loop from inside it: the handler only
// writes a byte that a socket notifier reads, so the listener stops between
// two messages and closes the database as usual.
class QuitOnSignals
{
public:
    QuitOnSignals()
    {
        // Without the pair the watch stays unarmed: Armed() reports false and the command fails
        // before listening.
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0)
            return;
        signalWriter = fds_[0];
        struct sigaction action = {};
        action.sa_handler = WakeOnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        // The previous handlers are kept so that the destructor can put them back.
        sigaction(SIGTERM, &action, &previousTerm_);
        sigaction(SIGINT, &action, &previousInt_);
        notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char byte = 0;
            [[maybe_unused]] const ssize_t read = ::read(fds_[1], &byte, 1);
            QCoreApplication::quit();
        });
    }
    ~QuitOnSignals()
    {
        if (!notifier_)
            return;
        // The handlers are restored before the pair is closed, so no later signal reaches
        // WakeOnSignal with a closed descriptor.
        sigaction(SIGTERM, &previousTerm_, nullptr);
        sigaction(SIGINT, &previousInt_, nullptr);
        notifier_.reset();
        signalWriter = -1;
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

    bool Armed() const { return notifier_ != nullptr; }

private:
    int fds_[2] = {-1, -1};
    struct sigaction previousTerm_ = {}, previousInt_ = {};
    std::unique_ptr<QSocketNotifier> notifier_;
};

bool ReadAddress(const std::map<QString, QString>& values, QHostAddress& address, quint16& port,
                 QString& error)
{
    bool ok = false;
    // Texts such as "70000" or "abc" fail here; 0 asks for any free port.
    const uint number = values.at(QStringLiteral("--port")).toUInt(&ok);
    if (!ok || number > 65535) {
        error = QStringLiteral("--port needs a port number from 0 to 65535 (0: any free port)");
        return false;
    }
    port = quint16(number);
    const auto bind = values.find(QStringLiteral("--bind"));
    // Without --bind, only the local host is listened on; a text that is no IP address gives a
    // null address.
    address =
        bind == values.end() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(bind->second);
    if (address.isNull()) {
        error = QStringLiteral("--bind needs an IP address, such as 0.0.0.0 for every interface");
        return false;
    }
    return true;
}

} // namespace

int RunAdtListenCommand(const QStringList& args)
{
    std::map<QString, QString> values;
    QString error;
    QHostAddress address;
    quint16 port = 0;
    if (!ParseOptions(args, {QStringLiteral("--port")}, values, error,
                      {QStringLiteral("--bind")}) ||
        !ReadAddress(values, address, port, error))
        return Fail(error);
    CommandReceiver target;
    if (!OpenCommandReceiver(target, error))
        return Fail(error);
    MllpServer server(
        [&target](const MllpFrame& frame) {
            const AdtReceipt receipt = target.receiver->Receive(frame);
            QTextStream(stderr) << "kelvaro: adt-listen: " << receipt.summary << "\n";
            return AckBytes(receipt.header, receipt.answer, AckForm::Wire);
        },
        MaxHl7MessageBytes);
    const QuitOnSignals quitOnSignals;
    if (!quitOnSignals.Armed())
        return Fail(QStringLiteral("cannot watch for SIGTERM"));
    if (!server.Listen(address, port, &error))
        return Fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(address.toString())
                        .arg(port)
                        .arg(error));
    // This prints server.Port() rather than port, so a requested 0 shows the port actually taken;
    // the flush sends the line out before the loop blocks.
    QTextStream(stdout) << "listening on " << address.toString() << ":" << server.Port() << "\n";
    std::fflush(stdout);
    QCoreApplication::exec();
    // This is reached after quit(): the server closes while the receiver and database are still
    // alive.
    server.Close();
    QTextStream(stderr) << "kelvaro: adt-listen: stopped\n";
    return 0;
}

} // namespace kelvaro
