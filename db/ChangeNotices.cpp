#include "db/ChangeNotices.h"

#include "common/ReportError.h"
#include "db/InTransaction.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kelvaro
{

namespace
{

bool Notify(Database& db, const QString& channel, const QString& payload, QString* error)
{
    // True on the other engines, so their callers go on as if the notice had been sent.
    if (db.engine() != Engine::PostgreSQL)
        return true;
    // The channel goes in unquoted; here it is only ever one of the two fixed names. The payload
    // is quoted.
    return db.Exec(QStringLiteral("select pg_notify('") + channel + QStringLiteral("','") +
                       Quoted(payload) + QStringLiteral("')"),
                   error);
}

} // namespace

QString ChartChannel()
{
    return QStringLiteral("kelvaro_chart");
}

QString PatientsChannel()
{
    return QStringLiteral("kelvaro_patients");
}

QString ChartNoticePayload(const ChartNotice& notice)
{
    const QJsonObject object{{QStringLiteral("patient"), notice.patientId},
                             {QStringLiteral("operator"), notice.operatorName},
                             {QStringLiteral("time"), notice.when.toMSecsSinceEpoch()}};
    // The time is a plain number of milliseconds, so the reader needs no date parsing.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<ChartNotice> ReadChartNotice(const QString& payload)
{
    const QJsonObject object = QJsonDocument::fromJson(payload.toUtf8()).object();
    const QString patientId = object.value(QStringLiteral("patient")).toString();
    // Text that is not JSON yields an empty object and so no notice; a missing operator or time is
    // read as empty text or zero.
    if (patientId.isEmpty())
        return std::nullopt;
    // The moment as a number: reading it takes no time zone lookup, which
    // matters on a busy ward where every save reaches every workstation.
    return ChartNotice{
        patientId, object.value(QStringLiteral("operator")).toString(),
        QDateTime::fromMSecsSinceEpoch(object.value(QStringLiteral("time")).toInteger(), Qt::UTC)};
}

bool AnnounceChartSaved(Database& db, const ChartNotice& notice, QString* error)
{
    return Notify(db, ChartChannel(), ChartNoticePayload(notice), error);
}

bool ChangePatients(Database& db, const std::function<bool(QString*)>& change, QString* error)
{
    return InTransaction(
        db,
        [&](QString* failed) {
            // The notice is sent only after the change succeeds; a failure from either makes
            // InTransaction roll back both.
            return change(failed) && Notify(db, PatientsChannel(), {}, failed);
        },
        error);
}

bool ReadDataVersion(Database& db, qint64& version, QString* error)
{
    Rows rows;
    if (!db.Select(QStringLiteral("PRAGMA data_version"), rows, error))
        return false;
    // No row or no column is reported as an error, not read as version 0.
    if (rows.empty() || rows.front().size() == 0)
        return ReportError(QStringLiteral("数据库没有返回数据版本"), error);
    version = rows.front().at(0).toLongLong();
    return true;
}

} // namespace kelvaro
