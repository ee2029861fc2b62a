#pragma once
#include "db/Database.h"
#include "db/Patients.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace kelvaro
{

// A patient's stay as tblInPatientInfo keeps it: the registration, the status
// and the discharge moment (invalid while in hospital).
struct Admission {
    QString ContentID;
    int CurrentStatus = kInHospital;
    PatientRegistration registration;
    QDateTime OutHospitalDate;
};

// Every patient with this admission number, discharged ones included.
bool FindAdmissionsBySerial(Database& db, const QString& serialNumber,
                            std::vector<Admission>& found, QString* error = nullptr);
// The patient `contentID`; none when there is no such patient.
bool ReadAdmission(Database& db, const QString& contentID, std::optional<Admission>& found,
                   QString* error = nullptr);
// The same inside a transaction that changes him: his row is taken for
// update, so that a second workstation changing him waits and then sees the
// first one's change (on SQLite the transaction has taken the file).
bool ClaimAdmission(Database& db, const QString& contentID, std::optional<Admission>& found,
                    QString* error = nullptr);

} // namespace kelvaro
