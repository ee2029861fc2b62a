#pragma once
#include "db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <optional>

namespace kelvaro
{

// The patients of tblInPatientInfo.

// A patient's CurrentStatus.
constexpr int kInHospital = 1;
constexpr int kDischarged = 2;

// What the registration form shows and stores of a patient; texts as typed.
struct PatientRegistration {
    QString SerialNumber, Name, Sex, Age, AgeUnit, InHospitalSection, BedNo;
    QDateTime InHospitalDate;
};

// The registration a row of the patients' columns holds (for the reads of db/).
PatientRegistration RegistrationOf(const Row& row);

// The registration of the patient `contentID`; none when there is no such patient.
bool ReadRegistration(Database& db, const QString& contentID,
                      std::optional<PatientRegistration>& patient, QString* error = nullptr);
// Whether any patient, discharged ones included, has this admission number.
bool SerialNumberTaken(Database& db, const QString& serialNumber, bool& taken,
                       QString* error = nullptr);
// Whether a patient other than `contentID` has this admission number.
bool SerialNumberTakenByOther(Database& db, const QString& serialNumber, const QString& contentID,
                              bool& taken, QString* error = nullptr);
// A new patient in hospital. Registration and changes are announced to the
// other workstations (db/ChangeNotices).
bool InsertPatient(Database& db, const QString& contentID, const PatientRegistration& patient,
                   QString* error = nullptr);
bool UpdatePatient(Database& db, const QString& contentID, const PatientRegistration& patient,
                   QString* error = nullptr);

// A patient as the chart's header shows him.
struct PatientHeader {
    QString ContentID;
    PatientRegistration registration;
    QDateTime OutHospitalDate; // invalid while in hospital
};

// The chart header of the patient `contentID`, read from the patient source
// of the database's dialect; none when there is no such patient.
bool ReadPatientBase(Database& db, const QString& contentID, std::optional<PatientHeader>& patient,
                     QString* error = nullptr);
// The ContentIDs of the patient source with this admission number.
bool ReadContentIdsBySerial(Database& db, const QString& serialNumber, QStringList& ids,
                            QString* error = nullptr);

// The statement, in `dialect`, for the tree's patients of one status: every
// patient in hospital, whatever his admission date; the discharged by
// discharge date within the period.
QString PatientTreeStatement(const Dialect& dialect, const QDate& from, const QDate& to,
                             int status);

} // namespace kelvaro
