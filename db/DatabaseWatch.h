#pragma once
#include "db/ChangeNotices.h"
#include "db/ServerProbe.h"

#include <QObject>
#include <QPointer>
#include <QSqlDriver>
#include <QTimer>

#include <map>
#include <optional>

namespace kelvaro
{

// Tells what other workstations have changed in the database: on PostgreSQL
// from the server's notifications (db/ChangeNotices), on SQLite from the
// file's data version, looked at once a second unless SetLookInterval says
// otherwise. What this very connection changed is not told; its owner knows
// it already. Notifications that arrive together are told once, a moment
// later.
class DatabaseWatch : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseWatch(Database& db, QObject* parent = nullptr);

    // Subscribes, or takes the data version as it is now, and starts looking.
    void Start();
    // How often the data version or the server subscription is looked at.
    void SetLookInterval(int ms) { look_.setInterval(ms); }

    static constexpr int LookEveryMs = 1000;
    static constexpr int GatherMs = 100;

Q_SIGNALS:
    void ChartSaved(const QString& patientId, const QString& operatorName, const QDateTime& when);
    void PatientsChanged();
    // Something may have changed and what is unknown: any commit by another
    // connection to the SQLite file, or a server connection made anew, which
    // may have missed notifications.
    void DatabaseChanged();
    // The server connection was found lost: nothing is heard until it is made
    // anew, by the next statement or by the watch itself as soon as the
    // server answers again (tried in the background, ServerProbe).
    void ConnectionLost();
    // The lost connection is made anew and listened on again, at `when`;
    // DatabaseChanged follows, as anything may have changed meanwhile.
    void ConnectionRestored(const QDateTime& when);

private:
    void Look();
    void LookAtDataVersion();
    void LookAtSubscription();
    bool Subscribe();
    void Reconnect();
    void Notified(const QString& channel, QSqlDriver::NotificationSource source,
                  const QVariant& payload);
    void Tell();

    Database& db_;
    QTimer look_;
    QTimer gather_;
    std::optional<qint64> version_;
    QPointer<QSqlDriver> driver_;
    ServerProbe probe_;
    bool subscribedOnce_ = false;
    bool lost_ = false;
    // Waiting to be told: the newest notice per chart, and whether the
    // patients or everything changed.
    std::map<QString, ChartNotice> charts_;
    bool patients_ = false;
    bool everything_ = false;
};

} // namespace kelvaro
