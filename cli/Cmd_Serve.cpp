/*
 * Runs the bedside web server until the process is asked to quit. The home database is opened once
 * as an early check, and requests, address checks and refusals are routed to one service. After
 * the event loop ends, the server stops and the refusals are written to that database.
 */
#include "cli/Commands.h"

#include "cli/QuitOnSignals.h"
#include "cli/ServeOptions.h"
#include "db/HomeDatabase.h"
#include "web/BedsideService.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace kelvaro
{

namespace
{

int Fail(const QString& message)
{
    QTextStream(stderr) << "kelvaro: serve: " << message << "\n";
    return 1;
}

} // namespace

int RunServeCommand(const QStringList& args)
{
    ServeOptions options;
    QString error;
    if (!ReadServeOptions(args, options, error))
        return Fail(error);
    // The database is tried here, so that a wrong home fails at once rather
    // than at the first nurse's login; the server's threads open their own.
    Database db;
    if (!OpenHomeDatabase(db, &error))
        return Fail(QStringLiteral("连接数据库失败：") + error);
    BedsideService service(HomeConnectionSettings());
    const AllowedPeers& allowed = options.allowed;
    // The callbacks hold references to service and allowed, which are declared before the server
    // and so destroyed after it.
    WebServer server(
        [&service](const WebRequest& request) { return service.Handle(request); },
        [&allowed](const QString& address) { return allowed.Allows(QHostAddress(address)); },
        [&service](const QString& address, const QString& reason) {
            service.Refused(address, reason);
        },
        BedsideService::AnsweredInTurn);
    // Armed before Start, so the server only listens once SIGTERM can end the event loop.
    const QuitOnSignals quitOnSignals;
    if (!quitOnSignals.Armed())
        return Fail(QStringLiteral("无法监视 SIGTERM 信号"));
    if (!server.Start(options.server, &error))
        return Fail(error);
    const bool tls = !options.server.certificatePem.isEmpty();
    QTextStream(stdout) << QStringLiteral("正在监听 %1://%2:%3\n")
                               .arg(tls ? QStringLiteral("https") : QStringLiteral("http"),
                                    options.server.address)
                               .arg(server.Port());
    // Pushes the listening line out before exec blocks, so a reader of a piped stdout learns the
    // port at once.
    std::fflush(stdout);
    QCoreApplication::exec();
    // Stopped before the flush, so the refusals written to the database opened at the start are
    // the last ones.
    server.Stop();
    service.FlushRefusals(db);
    QTextStream(stderr) << "kelvaro: serve: stopped\n";
    return 0;
}

} // namespace kelvaro
