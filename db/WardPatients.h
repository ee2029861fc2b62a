#pragma once
#include "db/Database.h"

#include <QDate>
#include <QString>
#include <map>
#include <vector>

namespace kelvaro
{

// A patient in hospital as a ward list shows him.
struct WardPatient {
    QString ContentID, SerialNumber, Name, BedNo;
    QDate InHospitalDate;
};

// Every patient in hospital in `section`, whatever his admission date, in bed
// order (BedBefore).
bool ReadPatientsInHospital(Database& db, const QString& section,
                            std::vector<WardPatient>& patients, QString* error = nullptr);

// Every patient of `section` in hospital, or discharged on `since` or later,
// in bed order: those whose stay may reach into the days from `since` on.
bool ReadSectionPatientsSince(Database& db, const QString& section, const QDate& since,
                              std::vector<WardPatient>& patients, QString* error = nullptr);

// Beds as a nurse reads them: those that begin with a number by that number
// (2 before 10, then 2A after 2), the others after them by their text.
bool BedBefore(const QString& a, const QString& b);
// Patients in bed order, those of the same bed by admission number.
bool BedThenSerialBefore(const QString& bedA, const QString& serialA, const QString& bedB,
                         const QString& serialB);

// The stored chart documents (code page bytes) of the patients in hospital in
// `section`, by ContentID: the first row of each; a patient without a row is
// not there.
bool ReadSectionChartDocuments(Database& db, const QString& section,
                               std::map<QString, QByteArray>& documents, QString* error = nullptr);

} // namespace kelvaro
