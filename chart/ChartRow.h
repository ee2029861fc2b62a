#pragma once
#include "chart/DayHistory.h"
#include "db/Charts.h"
#include "model/TemperatureData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

namespace kelvaro
{

class _TemperatureData;

// How a stored document reads for the patient's current identity.
enum class StoredDocument {
    Read,        // the patient's document, read whole
    CarriedOver, // the patient's document under another admission number, read whole
    Rejected,    // anything else; `days` holds what was read
};
// An empty text reads as the empty document of the patient.
StoredDocument ReadStoredDocument(const QByteArray& text, const QString& patientId,
                                  const QString& serialNumber, TemperatureDataMap& days);

// The admission number the stored document names when it is the patient's
// under another one, as a chart carried over to a new admission is; empty
// otherwise. Only the root's start tag is read.
QString CarriedOverFrom(const QByteArray& stored, const QString& patientId,
                        const QString& serialNumber);

// What a change of a deleted patient's chart fails with.
QString PatientDeletedText();

// Claims the patient of `chart` for a change of his chart (ClaimChart), inside
// the caller's transaction. A patient who is no longer registered fails it
// with PatientDeletedText and `gone` set, and `chart` is closed: nothing of his
// may be written any more.
bool ClaimPatient(Database& db, _TemperatureData& chart, bool& gone, QString* error);

// False with ArchivedText, and `archived` set, when the patient's record is
// archived: nothing of it may change. Inside the transaction that claimed him.
bool RefuseArchived(Database& db, const QString& patientId, bool& archived, QString* error);

// The outcome of a change of a stored chart.
struct ChartStoreResult {
    bool stored = false;
    bool refused = false;     // the stored chart cannot be read and was kept
    bool patientGone = false; // the patient was deleted: nothing stored, the chart closed
    bool archived = false;    // the record is archived: nothing stored
    QString reason;           // for the user when nothing was stored
    QByteArray document;      // what was stored
};
// Computes the days to store from the stored ones, made safe for the document
// (model/XmlSafeDay). False leaves the row as it is: with a reason in
// *reason refused, without one declined by the caller for a reason of its own.
using ChartChange = std::function<bool(const TemperatureDataMap& stored, TemperatureDataMap& next,
                                       QString* reason)>;
// What a change does with a stored chart that cannot be read: a save would
// destroy its days, an import is how such a chart is repaired.
enum class UnreadableChart { Refuse, Replace };
// Inside one transaction: claims the patient's row (making it when missing),
// reads it again, applies `change` and writes the result. The stored days are
// those `chart` holds when they are what the stored document reads as, and
// are read otherwise. A second workstation saving the same chart waits for
// the claim, so it builds on what was stored. The other workstations are told
// of the save in the same transaction. On success `chart` holds the stored
// document and its days. The chart's history gets a row for each day the
// change made differ, and the access audit an entry for the change, in the
// same transaction, as `note` tells who made it, when and how: when they
// cannot be written, nothing is stored. An archived record is refused
// (`archived`). Failures go to the error log.
ChartStoreResult UpdateStoredChart(Database& db, _TemperatureData& chart,
                                   const ChartHistoryNote& note, const ChartChange& change,
                                   UnreadableChart unreadable = UnreadableChart::Refuse);

} // namespace kelvaro
