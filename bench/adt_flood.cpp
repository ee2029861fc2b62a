// The ADT listener under three attacks, each on a listener of its own (the
// real program, `adt-listen` on a SQLite home):
//   unfinished frames  2,000 connections, each sending a frame just under
//                      1 MiB that never ends, and staying;
//   unread answers     one client that sends 24 MB of empty frames and never
//                      reads the answers;
//   idle connections   1,064 connections that send nothing.
// Once an attack is in place, a well-behaved client sends admissions; the
// bench prints the slowest answer (ms) and the listener's peak memory (MB,
// the high-water mark of its resident set from /proc). Aims: under 2,000 ms
// and under 200 MB.
//
//   adt_flood
#include "interop/MllpFramer.h"
#include "support/ServedProgram.h"
#include "tests/interop/TestAdt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace kelvaro;

namespace
{

QTextStream out(stdout);

// A client socket of the bench, closed when it goes.
class Client
{
public:
    explicit Client(quint16 port, bool blocking = false)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ >= 0 && !blocking)
            ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~Client()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Sends what the socket takes now from `bytes` at `sent`; false once
    // the listener has closed the connection.
    bool Push(const QByteArray& bytes, qsizetype& sent)
    {
        const ssize_t n = ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent += n;
        return n > 0 || errno == EAGAIN;
    }

private:
    int fd_ = -1;
};

using Clients = std::vector<std::unique_ptr<Client>>;

// Pushes `bytes` to every client until each has sent them all, has been
// closed by the listener, or the listener has taken nothing for a second.
void PushAll(Clients& clients, const QByteArray& bytes)
{
    std::vector<qsizetype> sent(clients.size(), 0);
    std::vector<bool> done(clients.size(), false);
    for (;;) {
        std::vector<pollfd> waiting;
        std::vector<size_t> which;
        for (size_t i = 0; i < clients.size(); ++i) {
            if (!done[i] && clients[i]->open()) {
                waiting.push_back({clients[i]->fd(), POLLOUT, 0});
                which.push_back(i);
            }
        }
        if (waiting.empty() || ::poll(waiting.data(), waiting.size(), 1000) <= 0)
            return;
        for (size_t k = 0; k < waiting.size(); ++k) {
            const size_t i = which[k];
            if (waiting[k].revents != 0)
                done[i] = !clients[i]->Push(bytes, sent[i]) || sent[i] == bytes.size();
        }
    }
}

Clients Connect(quint16 port, int count)
{
    Clients clients;
    for (int i = 0; i < count; ++i)
        clients.push_back(std::make_unique<Client>(port));
    return clients;
}

// The slowest of a few admissions of a well-behaved client, in ms; -1 when
// one is not answered within ten seconds.
double SlowestAnswerMs(quint16 port, const QString& attack)
{
    static int sent = 0;
    double slowest = 0;
    for (int i = 0; i < 5; ++i) {
        test::TestAdt adt;
        adt.control = adt.serial = QStringLiteral("W%1").arg(++sent);
        QElapsedTimer timer;
        timer.start();
        Client client(port, true);
        const timeval wait = {10, 0};
        ::setsockopt(client.fd(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        const QByteArray frame = MllpFramed(adt.Bytes());
        QByteArray answer;
        char buffer[4096];
        ssize_t n = ::send(client.fd(), frame.constData(), size_t(frame.size()), MSG_NOSIGNAL);
        while (n > 0 && !answer.contains("\x1c\r") &&
               (n = ::recv(client.fd(), buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, n);
        if (!answer.contains("MSA|AA|")) {
            out << attack << ": admission " << adt.control << " not answered AA\n";
            return -1;
        }
        slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e6);
    }
    return slowest;
}

struct Attack {
    QString name;
    std::function<Clients(quint16 port)> start;
};

QList<Attack> Attacks()
{
    return {
        {QStringLiteral("unfinished frames"),
         [](quint16 port) {
             Clients clients = Connect(port, 2000);
             PushAll(clients, "\x0bMSH|^~\\&|X|Y|||||ADT^A01|U|P|2.5\r" +
                                  QByteArray(1024 * 1024 - 1024, 'x'));
             return clients;
         }},
        {QStringLiteral("unread answers"),
         [](quint16 port) {
             Clients clients = Connect(port, 1);
             PushAll(clients, MllpFramed({}).repeated(24 * 1000 * 1000 / 3));
             return clients;
         }},
        {QStringLiteral("idle connections"), [](quint16 port) { return Connect(port, 1064); }},
    };
}

void RaiseOpenFileLimit()
{
    rlimit files = {};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

bool MakeHome(const QString& home)
{
    QProcess init;
    init.start(QStringLiteral(KELVARO_EXECUTABLE),
               {QStringLiteral("--home"), home, QStringLiteral("init-db")});
    return init.waitForFinished(60000) && init.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RaiseOpenFileLimit();
    QTemporaryDir home;
    if (!MakeHome(home.path())) {
        out << "init-db failed\n";
        return 1;
    }
    for (const Attack& attack : Attacks()) {
        bench::ServedProgram listener;
        if (!listener.Start(QStringLiteral(KELVARO_EXECUTABLE),
                            {QStringLiteral("--home"), home.path(), QStringLiteral("adt-listen"),
                             QStringLiteral("--port"), QStringLiteral("0")})) {
            out << "the listener did not start\n";
            return 1;
        }
        const Clients held = attack.start(listener.port);
        const double answer = SlowestAnswerMs(listener.port, attack.name);
        out << attack.name << " answer: " << answer << " ms\n"
            << attack.name << " peak: " << listener.PeakMb() << " MB\n";
        out.flush();
    }
    return 0;
}
