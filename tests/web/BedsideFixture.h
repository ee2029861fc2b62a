#pragma once
// A bedside server on a fresh database, over TLS on a free port of the
// loopback address: one section "内科" with the nurses nurse1 and nurse2
// (password "pw") and a patient in hospital, "A100" in bed 12.
#include "HttpClient.h"
#include "db/Engines.h"
#include "web/BedsideService.h"
#include "web/WebServer.h"

#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>

namespace kelvaro::test
{

class BedsideTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server with `limits`; SetUp starts it with the defaults.
    void Restart(const WebServerLimits& limits);
    HttpClient Client() const { return HttpClient(server->Port()); }
    // A client logged in as `user`.
    HttpClient LoggedIn(const QString& user = QStringLiteral("nurse1"));
    // The query of the patient's slot: today's 14:00 slot (slot 3).
    QByteArray SlotQuery() const;
    // The workstations of the audit entries of `operation`.
    QStringList AuditWorkstations(const QString& operation);

    FreshDatabase fresh;
    QTemporaryDir tls;
    QString patient;
    // Moves the server's clock, for a session left idle.
    std::atomic<qint64> clockShift{0};
    // Called on the server's thread with each request before it is handled
    // (set before the requests it is for).
    std::function<void(const WebRequest&)> beforeHandling;
    std::unique_ptr<BedsideService> service;
    std::unique_ptr<WebServer> server;
};

} // namespace kelvaro::test
