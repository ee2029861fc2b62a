#include "chart/ChartRow.h"

#include "chart/DayHistory.h"
#include "chart/_temperaturedata.h"
#include "common/ErrorLog.h"
#include "common/ReportError.h"
#include "db/ChangeNotices.h"
#include "db/ChartArchive.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "model/ChartDocument.h"
#include "model/DocumentIdentity.h"

#include <optional>

namespace kelvaro
{

namespace
{

const QString saveFailed = QStringLiteral("保存XML数据到数据库失败，错误原因：");

// The admission number a document of this patient names, when it names another.
std::optional<QString> OtherSerialNumber(const QByteArray& text, const QString& patientId,
                                         const QString& serialNumber)
{
    DocumentIdentity named;
    if (!ReadDocumentIdentity(text, named) || named.PatientID != patientId ||
        named.SerialNumber == serialNumber)
        return std::nullopt;
    return named.SerialNumber;
}

// Taking the patient for update first makes a second save of the same chart
// wait for this one to end, also when neither finds a row yet.
bool ClaimRow(Database& db, _TemperatureData& chart, ChartRow& row, bool& gone, QString* error)
{
    if (!ClaimPatient(db, chart, gone, error) || !ReadChartRow(db, chart.PatientID, row, error))
        return false;
    if (row.found)
        return true;
    return MakeChartRow(db, chart.PatientID, chart.Operator, error) &&
           ReadChartRow(db, chart.PatientID, row, error);
}

// The stored document's days; false, with the reason for the user, when it
// cannot be read and the change may not replace it.
bool ReadBeforeChange(const QByteArray& stored, const _TemperatureData& chart,
                      UnreadableChart unreadable, TemperatureDataMap& days, QString* reason)
{
    if (ReadStoredDocument(stored, chart.PatientID, chart.SerialNumber, days) !=
            StoredDocument::Rejected ||
        unreadable == UnreadableChart::Replace)
        return true;
    return ReportError(QStringLiteral("数据库中此病人的体温单数据无法读取，为免丢失已有数据，"
                                      "不能保存，请先修复体温单数据!"),
                       reason);
}

// A change that declines without a reason is no failure: nothing is logged.
ChartStoreResult NotStored(Database& db, const QString& reason, bool refused, bool gone = false,
                           bool archived = false)
{
    db.Rollback();
    if (!reason.isEmpty())
        LogError(saveFailed + reason);
    ChartStoreResult result;
    result.refused = refused;
    result.patientGone = gone;
    result.archived = archived;
    result.reason = reason;
    return result;
}

// The history and audit rows go last: their chains' lock is held from the
// first of them to the commit, and every workstation's save waits for it.
ChartStoreResult WriteChange(Database& db, _TemperatureData& chart, const ChartRow& row,
                             const ChartHistoryNote& note, const TemperatureDataMap& before,
                             TemperatureDataMap next)
{
    QString error;
    ChartStoreResult result;
    result.document = DocumentWriter(chart.PatientID, chart.SerialNumber, next);
    const ChartNotice notice{chart.PatientID, chart.Operator, QDateTime::currentDateTime()};
    if (!WriteChartRow(db, row, result.document, &error) ||
        !AnnounceChartSaved(db, notice, &error) ||
        !RecordChartChange(db, note, before, next, &error) || !db.Commit(&error))
        return NotStored(db, error, false);
    chart.SetDocument(result.document, std::move(next));
    result.stored = true;
    return result;
}

} // namespace

StoredDocument ReadStoredDocument(const QByteArray& text, const QString& patientId,
                                  const QString& serialNumber, TemperatureDataMap& days)
{
    const QByteArray document = text.isEmpty() ? EmptyDocument(patientId, serialNumber) : text;
    if (DocumentReader(document, patientId, serialNumber, days))
        return StoredDocument::Read;
    const std::optional<QString> older = OtherSerialNumber(document, patientId, serialNumber);
    if (older && DocumentReader(document, patientId, *older, days))
        return StoredDocument::CarriedOver;
    return StoredDocument::Rejected;
}

QString CarriedOverFrom(const QByteArray& stored, const QString& patientId,
                        const QString& serialNumber)
{
    return OtherSerialNumber(stored, patientId, serialNumber).value_or(QString());
}

QString PatientDeletedText()
{
    return QStringLiteral("此病人已被删除，不能保存!");
}

bool ClaimPatient(Database& db, _TemperatureData& chart, bool& gone, QString* error)
{
    bool registered = false;
    gone = false;
    if (!ClaimChart(db, chart.PatientID, registered, error))
        return false;
    if (registered)
        return true;
    gone = true;
    chart.CloseChart();
    return ReportError(PatientDeletedText(), error);
}

bool RefuseArchived(Database& db, const QString& patientId, bool& archived, QString* error)
{
    archived = false;
    if (!IsArchived(db, patientId, archived, error))
        return false;
    return !archived || ReportError(ArchivedText(), error);
}

// The stored document is, nearly always, the one the chart holds, with the
// days it holds: then those are its days, and nothing needs reading.
ChartStoreResult UpdateStoredChart(Database& db, _TemperatureData& chart,
                                   const ChartHistoryNote& note, const ChartChange& change,
                                   UnreadableChart unreadable)
{
    QString error;
    ChartRow row;
    bool gone = false;
    if (!EnsureFirstUseTables(db, &error)) {
        LogError(saveFailed + error);
        ChartStoreResult failed;
        failed.reason = error;
        return failed;
    }
    bool archived = false;
    if (!db.Transaction(&error) || !ClaimRow(db, chart, row, gone, &error) ||
        !RefuseArchived(db, chart.PatientID, archived, &error))
        return NotStored(db, error, archived, gone, archived);
    TemperatureDataMap read;
    const bool held = chart.HoldsDocument(row.document);
    if (!held && !ReadBeforeChange(row.document, chart, unreadable, read, &error))
        return NotStored(db, error, true);
    const TemperatureDataMap& before = held ? chart.Days() : read;
    TemperatureDataMap next;
    if (!change(before, next, &error))
        return NotStored(db, error, true);
    ChartHistoryNote changed = note;
    changed.formerSerialNumber = CarriedOverFrom(row.document, chart.PatientID, chart.SerialNumber);
    return WriteChange(db, chart, row, changed, before, std::move(next));
}

} // namespace kelvaro
