#include "chart/ChartRow.h"
#include "chart/DayHistory.h"
#include "chart/_temperaturedata.h"
#include "common/ErrorLog.h"
#include "db/ChangeNotices.h"
#include "db/Charts.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "model/ChartDocument.h"
#include "model/XmlSafeDay.h"

namespace kelvaro
{

namespace
{

// Makes the patient's chart row unless a save or another workstation made
// one meanwhile: both claim the patient first. No row is made for a patient
// deleted meanwhile.
bool MakeChartRowOnce(Database& db, _TemperatureData& chart, std::optional<QByteArray>& found,
                      QString* error)
{
    if (!db.Transaction(error))
        return false;
    const QString patientId = chart.PatientID;
    bool gone = false;
    const bool made = ClaimPatient(db, chart, gone, error) &&
                      ReadChartDocument(db, patientId, found, error) &&
                      (found || MakeChartRow(db, patientId, chart.Operator, error));
    if (!made) {
        db.Rollback();
        return false;
    }
    return db.Commit(error);
}

} // namespace

bool _TemperatureData::LoadChart()
{
    if (PatientID.isEmpty()) {
        SetDocumentTextOnly({});
        return false;
    }
    std::optional<QByteArray> found;
    QString error;
    if (!ReadChartDocument(*db_, PatientID, found, &error) ||
        (!found && !MakeChartRowOnce(*db_, *this, found, &error))) {
        SetDocumentTextOnly({});
        LogError(QStringLiteral("从数据库读取XML数据失败，错误原因：") + error);
        return false;
    }
    return TakeStoredDocument(found.value_or(QByteArray()));
}

// The days held are kept when they are the stored document's: a reload of an
// unchanged chart reads nothing.
bool _TemperatureData::TakeStoredDocument(const QByteArray& stored)
{
    if (HoldsDocument(stored))
        return true;
    TemperatureDataMap days;
    switch (ReadStoredDocument(stored, PatientID, SerialNumber, days)) {
    case StoredDocument::Read:
        SetDocument(stored.isEmpty() ? EmptyDocument(PatientID, SerialNumber) : stored,
                    std::move(days));
        return true;
    case StoredDocument::CarriedOver: {
        // Shown, exported and saved under the patient's current admission number.
        const QByteArray carried = DocumentWriter(PatientID, SerialNumber, days);
        SetDocument(carried, std::move(days));
        return true;
    }
    case StoredDocument::Rejected:
        break;
    }
    SetDocumentTextOnly(stored.isEmpty() ? EmptyDocument(PatientID, SerialNumber) : stored);
    EditDays() = std::move(days);
    return false;
}

// Replaces the whole stored document by the days held here, unless the stored
// one cannot be read: its days would be lost.
bool _TemperatureData::SaveChart()
{
    if (PatientID.isEmpty())
        return false;
    const auto held = [this](const TemperatureDataMap&, TemperatureDataMap& next, QString*) {
        next = XmlSafeDays(Days());
        return true;
    };
    return UpdateStoredChart(*db_, *this, NoteOf(*this, ChartChangeKind::Entry), held).stored;
}

bool _TemperatureData::ClearChart()
{
    if (PatientID.isEmpty())
        return false;
    QString error;
    bool gone = false;
    bool archived = false;
    const ChartNotice notice{PatientID, Operator, QDateTime::currentDateTime()};
    std::optional<QByteArray> stored;
    const bool cleared =
        EnsureFirstUseTables(*db_, &error) && db_->Transaction(&error) &&
        ClaimPatient(*db_, *this, gone, &error) &&
        RefuseArchived(*db_, PatientID, archived, &error) &&
        ReadChartDocument(*db_, PatientID, stored, &error) &&
        RecordReplacedChart(*db_, NoteOf(*this, ChartChangeKind::Clear, notice.when),
                            stored.value_or(QByteArray()), {}, &error) &&
        DeleteChartRows(*db_, PatientID, &error) &&
        MakeChartRow(*db_, PatientID, Operator, &error) &&
        AnnounceChartSaved(*db_, notice, &error) && db_->Commit(&error);
    if (!cleared) {
        db_->Rollback();
        LogError(QStringLiteral("清除数据库中病人体温单数据失败，错误原因：") + error);
        return false;
    }
    SetDocumentTextOnly(EmptyDocument(PatientID, SerialNumber));
    return true;
}

} // namespace kelvaro
