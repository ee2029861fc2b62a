#include "db/DatabaseWatch.h"

#include <QSqlDriver>

#include <utility>

namespace kelvaro
{

DatabaseWatch::DatabaseWatch(Database& db, QObject* parent) : QObject(parent), db_(db)
{
    look_.setInterval(LookEveryMs);
    gather_.setInterval(GatherMs);
    gather_.setSingleShot(true);
    connect(&look_, &QTimer::timeout, this, &DatabaseWatch::Look);
    connect(&gather_, &QTimer::timeout, this, &DatabaseWatch::Tell);
    connect(&probe_, &ServerProbe::Reachable, this, &DatabaseWatch::Reconnect);
}

void DatabaseWatch::Start()
{
    switch (db_.engine()) {
    case Engine::SQLite: {
        qint64 version = 0;
        if (ReadDataVersion(db_, version))
            version_ = version;
        break;
    }
    case Engine::PostgreSQL:
        Subscribe();
        break;
    case Engine::SQLServer:
        return; // no way to hear of other workstations' changes
    }
    look_.start();
}

void DatabaseWatch::Look()
{
    if (db_.engine() == Engine::SQLite)
        LookAtDataVersion();
    else
        LookAtSubscription();
}

// A file that is busy or cannot be read is looked at again next time.
void DatabaseWatch::LookAtDataVersion()
{
    qint64 version = 0;
    if (!ReadDataVersion(db_, version) || version_ == version)
        return;
    version_ = version;
    Q_EMIT DatabaseChanged();
}

// A connection made anew (after a lost one) has lost its subscriptions.
void DatabaseWatch::LookAtSubscription()
{
    if (!db_.IsOpen()) {
        if (!std::exchange(lost_, true))
            Q_EMIT ConnectionLost();
        probe_.Start(db_.settings());
        return;
    }
    const QSqlDriver* driver = db_.handle().driver();
    const QStringList subscribed = driver ? driver->subscribedToNotifications() : QStringList();
    if (driver != driver_ || !subscribed.contains(ChartChannel()) ||
        !subscribed.contains(PatientsChannel()))
        Subscribe();
}

// The server answers again, so connecting is quick now. Never inside a
// transaction: its statements must not go on without it on a new connection.
void DatabaseWatch::Reconnect()
{
    if (!db_.IsOpen() && !db_.InTransaction() && !db_.EnsureConnected())
        probe_.Start(db_.settings()); // gone again meanwhile
    LookAtSubscription();
}

bool DatabaseWatch::Subscribe()
{
    QSqlDriver* driver = db_.handle().driver();
    if (!driver || !db_.IsOpen())
        return false;
    if (driver != driver_) {
        if (driver_)
            disconnect(driver_, nullptr, this, nullptr);
        driver_ = driver;
        connect(driver, &QSqlDriver::notification, this, &DatabaseWatch::Notified);
    }
    if (!driver->subscribeToNotification(ChartChannel()) ||
        !driver->subscribeToNotification(PatientsChannel()))
        return false;
    probe_.Stop();
    if (std::exchange(subscribedOnce_, true)) {
        everything_ = true;
        gather_.start();
    }
    if (std::exchange(lost_, false))
        Q_EMIT ConnectionRestored(QDateTime::currentDateTime());
    return true;
}

void DatabaseWatch::Notified(const QString& channel, QSqlDriver::NotificationSource source,
                             const QVariant& payload)
{
    if (source == QSqlDriver::SelfSource)
        return;
    if (channel == ChartChannel()) {
        const std::optional<ChartNotice> notice = ReadChartNotice(payload.toString());
        if (!notice)
            return;
        charts_[notice->patientId] = *notice;
    } else if (channel == PatientsChannel()) {
        patients_ = true;
    } else {
        return;
    }
    if (!gather_.isActive())
        gather_.start();
}

// What a receiver does may bring new notifications; those wait for the next round.
void DatabaseWatch::Tell()
{
    const auto charts = std::exchange(charts_, {});
    if (std::exchange(everything_, false))
        Q_EMIT DatabaseChanged();
    if (std::exchange(patients_, false))
        Q_EMIT PatientsChanged();
    for (const auto& [patientId, notice] : charts)
        Q_EMIT ChartSaved(patientId, notice.operatorName, notice.when);
}

} // namespace kelvaro
