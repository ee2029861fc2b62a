/*
 * Builds the SQL for discharging a patient, undoing a discharge and deleting a patient, each
 * selected by ContentID. Each operation runs its statements inside a callback passed to
 * ChangePatients, and the callback reports failure through the error slot it receives. Discharge
 * sets CurrentStatus to 2 and stores the moment in the dialect's literal form; undoing sets
 * CurrentStatus back to 1 and sets OutHospitalDate to null.
 */
#include "db/PatientLifecycle.h"

#include "db/ChangeNotices.h"
#include "db/Database.h"

namespace kelvaro
{

namespace
{

// The column name is a parameter because chart rows in tblFebriloInfo refer to the patient through
// PatientID, not ContentID.
QString WhereContentID(const QString& column, const QString& contentID)
{
    return QStringLiteral(" where ") + column + QStringLiteral("='") + Quoted(contentID) +
           QLatin1Char('\'');
}

QString DischargeStatement(const Dialect& dialect, const QString& contentID, const QDateTime& when)
{
    return QStringLiteral("update tblInPatientInfo set CurrentStatus=2,OutHospitalDate=") +
           DateTimeLiteral(dialect, when) + WhereContentID(QStringLiteral("ContentID"), contentID);
}

QString UndoDischargeStatement(const QString& contentID)
{
    return QStringLiteral("update tblInPatientInfo set CurrentStatus=1,OutHospitalDate=null \t\t\t"
                          "where ContentID='") +
           Quoted(contentID) + QLatin1Char('\'');
}

} // namespace

bool DischargePatient(Database& db, const QString& contentID, const QDateTime& when, QString* error)
{
    return ChangePatients(
        db,
        [&](QString* failed) {
            return db.Exec(DischargeStatement(db.dialect(), contentID, when), failed);
        },
        error);
}

bool UndoDischarge(Database& db, const QString& contentID, QString* error)
{
    return ChangePatients(
        db, [&](QString* failed) { return db.Exec(UndoDischargeStatement(contentID), failed); },
        error);
}

bool DeletePatient(Database& db, const QString& contentID, QString* error)
{
    // The && runs the chart-row delete only after the patient-row delete succeeded, and it stops
    // at the first failure. A delete that matches no chart rows is not a failure.
    const auto deleteRows = [&](QString* failed) {
        return db.Exec(QStringLiteral("delete from tblInPatientInfo") +
                           WhereContentID(QStringLiteral("ContentID"), contentID),
                       failed) &&
               db.Exec(QStringLiteral("delete from tblFebriloInfo") +
                           WhereContentID(QStringLiteral("PatientID"), contentID),
                       failed);
    };
    return ChangePatients(db, deleteRows, error);
}

} // namespace kelvaro
