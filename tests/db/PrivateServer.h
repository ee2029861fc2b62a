#pragma once
// PostgreSQL servers of a test's own, started by scripts/services in a
// temporary directory and stopped when the test ends, so that the test may
// restart them or fail them over without disturbing the shared test server:
//
//   test::PrivateServer pair;
//   ASSERT_TRUE(pair.Start(test::PrivateServer::Kind::Pair, &reason)) << reason;
//   fresh.UseServer(pair.settings()); // before the fresh database is made
//   ...
//   ASSERT_TRUE(pair.Failover(&reason)) << reason;
#include "db/Database.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace kelvaro::test
{

class PrivateServer
{
public:
    // One server (over its socket), or a primary and its synchronous standby
    // named together as "host:port,host:port".
    enum class Kind { Single, Pair };

    PrivateServer() = default;
    ~PrivateServer()
    {
        if (started_)
            Services(QStringLiteral("stop"));
    }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool Start(Kind kind, QString* reason)
    {
        kind_ = kind;
        QString out;
        started_ = true;
        if (!Services(kind == Kind::Pair ? QStringLiteral("start-pair")
                                         : QStringLiteral("start-server"),
                      &out, reason))
            return false;
        const QRegularExpression line(QStringLiteral("^export (\\w+)='(.*)'$"),
                                      QRegularExpression::MultilineOption);
        for (auto match = line.globalMatch(out); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            values_[found.captured(1)] = found.captured(2);
        }
        return true;
    }

    // The test role on the server, or on both servers of the pair.
    ConnectionSettings settings() const
    {
        const QString prefix = kind_ == Kind::Pair ? QStringLiteral("KELVARO_TEST_PAIR_")
                                                   : QStringLiteral("KELVARO_TEST_PG_");
        ConnectionSettings s;
        s.engine = Engine::PostgreSQL;
        s.ServerName = kind_ == Kind::Pair ? Value(prefix + QStringLiteral("SERVER"))
                                           : Value(prefix + QStringLiteral("HOST")) + u':' +
                                                 Value(prefix + QStringLiteral("PORT"));
        s.DBUser = Value(prefix + QStringLiteral("USER"));
        s.DBPassword = Value(prefix + QStringLiteral("PASSWORD"));
        s.DBName = Value(prefix + QStringLiteral("DB"));
        return s;
    }

    // A fast stop and a start: every session is ended.
    bool Restart(QString* reason) { return Services(QStringLiteral("restart"), nullptr, reason); }
    // The primary stopped and its standby promoted.
    bool Failover(QString* reason) { return Services(QStringLiteral("failover"), nullptr, reason); }

private:
    QString Value(const QString& name) const
    {
        const auto found = values_.find(name);
        return found == values_.end() ? QString() : found->second;
    }

    bool Services(const QString& action, QString* out = nullptr, QString* reason = nullptr)
    {
        QProcess services;
        services.start(QStringLiteral("bash"),
                       {QStringLiteral(KELVARO_SERVICES), action, dir_.path()});
        const bool done = services.waitForFinished(400000) &&
                          services.exitStatus() == QProcess::NormalExit && services.exitCode() == 0;
        if (out)
            *out = QString::fromUtf8(services.readAllStandardOutput());
        if (!done && reason)
            *reason = QStringLiteral("services %1 failed: ").arg(action) +
                      QString::fromUtf8(services.readAllStandardError());
        return done;
    }

    QTemporaryDir dir_;
    Kind kind_ = Kind::Single;
    std::map<QString, QString> values_;
    bool started_ = false;
};

} // namespace kelvaro::test
