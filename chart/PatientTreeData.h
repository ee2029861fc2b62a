#pragma once
#include "db/Patients.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace kelvaro
{

// One patient of the patient tree.
struct PatientInfo {
    QString ContentID;
    QString SerialNumber;
    QString Name;
    QString InHospitalSection;
    QString BedNo;
    int Status = 0; // kInHospital or kDischarged
    bool operator==(const PatientInfo&) const = default;
};
using PatientInfoVec = std::vector<PatientInfo>;

// Every in-hospital patient followed by those discharged in the period, each
// group in bed order as the ward round has it. A failed read ends the loading:
// `patients` keeps what was read before it.
bool ReadTreePatients(Database& db, const QDate& from, const QDate& to, PatientInfoVec& patients,
                      QString* error = nullptr);

// Section names for the tree's branches, in the order the database returns
// them.
bool LoadTreeSections(Database& db, QStringList& sections, QString* error = nullptr);

// Positions in `patients` of those with `status` whose section is exactly
// `section` (case and blanks included), in array order.
std::vector<int> SectionPatients(const PatientInfoVec& patients, const QString& section,
                                 int status);

} // namespace kelvaro
