#pragma once
#include "db/Database.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace kelvaro
{

// Workstations that share a PostgreSQL server tell each other what they
// changed through the server's notifications. Each is sent inside the
// transaction of its change, so it arrives once the change is stored and
// never for a change that was undone. The other engines have no
// notifications: there the announcements do nothing and the watch looks at
// the SQLite file's data version instead.

// "kelvaro_chart": a chart was stored; the payload says whose, by whom, when.
QString ChartChannel();
// "kelvaro_patients": a patient was registered, changed, discharged, taken
// back or deleted.
QString PatientsChannel();

struct ChartNotice {
    QString patientId;
    QString operatorName;
    QDateTime when;
};
QString ChartNoticePayload(const ChartNotice& notice);
// None when the payload is not a chart notice.
std::optional<ChartNotice> ReadChartNotice(const QString& payload);

// Inside the transaction that stores the chart.
bool AnnounceChartSaved(Database& db, const ChartNotice& notice, QString* error = nullptr);

// Runs `change` and announces it on the patients channel in one transaction,
// or in the caller's transaction when one is open (the caller then commits or
// rolls back). A failed change is rolled back and announces nothing.
bool ChangePatients(Database& db, const std::function<bool(QString*)>& change,
                    QString* error = nullptr);

// SQLite: a number that changes when another connection has committed.
bool ReadDataVersion(Database& db, qint64& version, QString* error = nullptr);

} // namespace kelvaro
