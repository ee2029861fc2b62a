/*
 * Runs the adt-listen command: reads its options, opens the receiver, raises the open-file limit
 * and starts an MLLP server. The server hands each frame to the ADT receiver and sends the
 * acknowledgement back on the wire. Refused connections are counted per address and minute and go
 * into the audit. The event loop runs until a watched signal quits it; then the server closes and
 * the pending refusal counts are written.
 */
#include "cli/Commands.h"

#include "cli/AdtListenOptions.h"
#include "cli/CommandReceiver.h"
#include "cli/QuitOnSignals.h"
#include "db/AuditLog.h"
#include "interop/MinuteCounts.h"

#include <QCoreApplication>
#include <QSslSocket>
#include <QTextStream>

#include <cstdio>
#include <sys/resource.h>

namespace kelvaro
{

namespace
{

// Every connection is a file: take all the process may have, so that the
// connection limit, not the system's, decides.
void RaiseOpenFileLimit()
{
    struct rlimit files = {};
    // Only the soft limit is raised, up to the hard one; the result of setrlimit is not checked,
    // so on failure the old limit stays.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}

void WarnWithoutTls(const CommandReceiver& target, const AdtListenOptions& options)
{
    if (options.server.tls || options.address.isLoopback())
        return;
    target.Tell(
        QStringLiteral("警告：%1 未用TLS向网络开放：能连到它的任何人都可以办理入院、转科和出院，"
                       "消息以明文传输（请给出 --tls-cert 和 --tls-key，以及 --allow）")
            .arg(options.address.toString()));
}

QString ListeningLine(const AdtListenOptions& options, quint16 port)
{
    // VerifyPeer means a client must present a certificate, and the line reports this.
    const QSslConfiguration* tls = options.server.tls ? &*options.server.tls : nullptr;
    QString line = QStringLiteral("正在监听 %1:%2").arg(options.address.toString()).arg(port);
    if (tls)
        line += tls->peerVerifyMode() == QSslSocket::VerifyPeer
                    ? QStringLiteral("（TLS，须有客户端证书）")
                    : QStringLiteral("（TLS）");
    return line;
}

} // namespace

int RunAdtListenCommand(const QStringList& args)
{
    CommandReceiver target(QStringLiteral("adt-listen"));
    AdtListenOptions options;
    QString error;
    if (!ReadAdtListenOptions(args, options, error) || !target.Open(error))
        return target.Fail(error);
    RaiseOpenFileLimit();
    MllpServer server(
        [&target](const MllpFrame& frame, const QString& peer) {
            const AdtReceipt receipt = target.receiver().Receive(frame, peer);
            return MllpReply{AckBytes(receipt.header, receipt.answer, AckForm::Wire),
                             receipt.summary};
        },
        [&target](const QString& line) { target.Tell(line); }, options.server);
    // One audit row per refused address and minute, however often it tries.
    MinuteCounts refusals([&target](const QString& text, qint64 count) {
        AppendAuditOrLog(target.db(),
                         {audit::AdtUser, audit::ConnectionRefused, CountedText(text, count)});
    });
    QObject::connect(&server, &MllpServer::Refused,
                     [&refusals](const QString& peer, const QString& reason) {
                         refusals.Add(peer, QStringLiteral("%1：%2").arg(peer, reason));
                     });
    // The signals are armed before listening starts, so the server never runs without a way to
    // stop it.
    const QuitOnSignals quitOnSignals;
    if (!quitOnSignals.Armed())
        return target.Fail(QStringLiteral("无法监视 SIGTERM 信号"));
    if (!server.Listen(options.address, options.port, &error))
        return target.Fail(QStringLiteral("无法监听 %1:%2：%3")
                               .arg(options.address.toString())
                               .arg(options.port)
                               .arg(error));
    WarnWithoutTls(target, options);
    // The line shows the port the server reports after Listen, not the requested option.
    QTextStream(stdout) << ListeningLine(options, server.Port()) << "\n";
    std::fflush(stdout);
    QCoreApplication::exec();
    server.Close();
    // Flush comes after Close, so refusals still counted for the current minute are written out as
    // well.
    refusals.Flush();
    target.Tell(QStringLiteral("已停止"));
    return 0;
}

} // namespace kelvaro
