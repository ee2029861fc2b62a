#pragma once
#include "db/Admissions.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace kelvaro
{

class Database;
class _TemperatureData;

// Why the ward did not do what it was asked; the reason's text says it for
// the nurse and for the answer to the hospital system.
enum class WardRefusal {
    None,                     // it was done
    Failed,                   // the database failed; trying again may work
    UnknownPatient,           // no such patient (deleted meanwhile)
    NumberTaken,              // the admission number is another patient's
    NotInHospital,            // discharged already
    NotDischarged,            // in hospital: no discharge to undo
    DischargeBeforeAdmission, // the discharge moment lies before the admission
    ChartHasData,             // the chart holds days: the admission stands
    Archived,                 // the record is archived: nothing of it changes
    NotArchived,              // no archiving to undo
    NoReason,                 // undoing an archiving needs a reason
};

// What OpenPatientChart found besides the chart it filled.
struct OpenedChart {
    PatientHeader patient;
    bool whole = false; // the stored chart was read whole, not only in part
};

// Every rule about patients, for whoever changes them: the registration
// dialog, the window's lifecycle actions, the hospital system's messages, the
// ward round. Each change runs in a transaction of its own, or in the
// caller's when one is open (the caller then commits or rolls back after a
// refusal), checks what it needs under that transaction and tells the other
// workstations. A refusal returns false with the reason in *error and its
// kind in refusal(). Each change done, and each chart opened, is an entry of
// the access audit under `auditUser` (the operator unless given), a change's
// in its transaction.
//
//   WardService ward(db, userNumber);
//   if (!ward.Discharge(contentID, QDateTime::currentDateTime(), &reason)) …
class WardService
{
public:
    WardService(Database& db, QString operatorCode, QString auditUser = {});

    // Once per start of a program that changes patients: makes the chart
    // history's table and the unique index of admission numbers in a database
    // made before them, or reports in the error log that patients there share
    // numbers. Not inside a transaction.
    bool Prepare(QString* error = nullptr);

    // A new patient in hospital under a fresh ContentID, unless another
    // patient (a discharged one too) has the admission number.
    bool Register(const PatientRegistration& patient, QString& contentID, QString* error = nullptr);
    // The particulars of the patient; the number may not be another's either.
    bool Change(const QString& contentID, const PatientRegistration& patient,
                QString* error = nullptr);
    // Another section (unless empty) and bed for a patient in hospital.
    bool Transfer(const QString& contentID, const QString& section, const QString& bed,
                  QString* error = nullptr);
    // Status 2 with the discharge moment, for a patient in hospital admitted before `when`.
    bool Discharge(const QString& contentID, const QDateTime& when, QString* error = nullptr);
    // Status 1 without a discharge moment, for a discharged patient.
    bool UndoDischarge(const QString& contentID, QString* error = nullptr);
    // The patient and his chart, both or neither; one already gone is no failure.
    bool Delete(const QString& contentID, QString* error = nullptr);
    // Deletes an admission made in error, only while its chart holds no day.
    bool CancelAdmission(const QString& contentID, QString* error = nullptr);

    // 归档: the record of a discharged patient becomes read-only for everyone.
    bool Archive(const QString& contentID, QString* error = nullptr);
    // 取消归档, with the reason, which is required and kept; the record is
    // not archived again automatically afterwards, only by hand.
    bool UndoArchive(const QString& contentID, const QString& reason, QString* error = nullptr);
    // Archives every discharged patient "出院自动归档天数" days after his
    // discharge whose record was never archived; `archived` counts them.
    // Each in a transaction of its own: one refused leaves the others done.
    bool ArchiveDue(const QDateTime& now, int& archived, QString* error = nullptr);

    // Makes `chart` the patient's: emptied, his header from the patient
    // source, then his chart loaded (a row made for it when he has none). A
    // chart that loads only in part still counts as opened, with the days read.
    // For a patient who is not there (deleted meanwhile) the chart is closed.
    bool OpenPatientChart(_TemperatureData& chart, const QString& contentID,
                          QString* error = nullptr);
    bool OpenPatientChart(_TemperatureData& chart, const QString& contentID, OpenedChart& opened,
                          QString* error = nullptr);

    // An entry of the access audit for what was read of the patient (a
    // chart exported, say), written at once; a failure goes to the error log.
    void AuditRead(const QString& operation, const QString& contentID, const QString& serialNumber,
                   const QString& detail = {}) const;

    // Why the last call returned false; None after one that succeeded.
    WardRefusal refusal() const { return refusal_; }
    Database& database() const { return db_; }

private:
    using Step = std::function<bool(QString* error)>;
    // Runs `step` in the transaction; sets refusal() from how it ended.
    bool Guarded(const Step& step, QString* error);
    // For a step: records the refusal and its reason; returns false.
    bool Refuse(WardRefusal kind, const QString& reason, QString* error);
    // The patient taken for the change, or a refusal when he is not there
    // or his record is archived.
    bool Claim(const QString& contentID, std::optional<Admission>& found, QString* error);
    // The same for a patient who must have `status` (in hospital or
    // discharged); `otherwise` is the refusal's reason when he has not.
    bool ClaimIn(const QString& contentID, int status, const QString& otherwise,
                 std::optional<Admission>& found, QString* error);
    // Who and where the patient is, as the audit names him.
    static QString Particulars(const PatientRegistration& patient);
    // The audit's entry of a change, in its transaction.
    bool Audit(const QString& operation, const QString& contentID, const QString& serialNumber,
               const QString& detail, QString* error);
    // Every deletion of a patient goes through here; audited as `operation`.
    bool DeleteRows(const QString& contentID, const QString& operation, QString* error);
    // A write that met the unique index: another took the number meanwhile.
    bool Stored(bool written, QString* error);
    bool ChartIsEmpty(const Admission& admission, bool& empty, QString* error);
    // A refusal when the patient's record is archived.
    bool RefuseArchived(const QString& contentID, QString* error);
    // Archives one patient found due, unless that changed meanwhile.
    bool ArchiveIfDue(const QString& contentID, int days, const QDateTime& now, bool& archived,
                      QString* error);

    Database& db_;
    QString operator_;
    QString auditUser_;
    WardRefusal refusal_ = WardRefusal::None;
};

// The refusal's text for a number that is another patient's.
QString NumberTakenText();

} // namespace kelvaro
