/*
 * Loads the data of the patient tree: the in-hospital patients, then those discharged in the
 * period, each group sorted by bed and then by serial. It also loads the section names and looks
 * up a section's patients by their positions in the loaded list.
 */
#include "chart/PatientTreeData.h"

#include "db/Patients.h"
#include "db/Sections.h"
#include "db/WardPatients.h"

#include <algorithm>

namespace kelvaro
{

bool ReadTreePatients(Database& db, const QDate& from, const QDate& to, PatientInfoVec& patients,
                      QString* error)
{
    patients.clear();
    // The order of this list sets the order of the groups, so in-hospital rows come before
    // discharged ones.
    for (const int status : {kInHospital, kDischarged}) {
        Rows rows;
        if (!db.Select(PatientTreeStatement(db.dialect(), from, to, status), rows, error))
            return false;
        const auto first = patients.size();
        for (const Row& row : rows)
            patients.push_back(
                {row.text(QStringLiteral("ContentID")), row.text(QStringLiteral("SerialNumber")),
                 row.text(QStringLiteral("Name")), row.text(QStringLiteral("InHospitalSection")),
                 row.text(QStringLiteral("BedNo")), status});
        // The sort starts at `first`, so each status group is sorted on its own and the two groups
        // never mix.
        std::sort(patients.begin() + qsizetype(first), patients.end(),
                  [](const PatientInfo& a, const PatientInfo& b) {
                      return BedThenSerialBefore(a.BedNo, a.SerialNumber, b.BedNo, b.SerialNumber);
                  });
    }
    return true;
}

bool LoadTreeSections(Database& db, QStringList& sections, QString* error)
{
    sections.clear();
    return ReadStoredSectionNames(db, sections, error);
}

std::vector<int> SectionPatients(const PatientInfoVec& patients, const QString& section, int status)
{
    std::vector<int> found;
    // It returns positions instead of copies; they point into `patients` and hold only while that
    // vector is unchanged.
    for (int i = 0; i < int(patients.size()); ++i) {
        const PatientInfo& patient = patients[size_t(i)];
        if (patient.Status == status && patient.InHospitalSection == section)
            found.push_back(i);
    }
    return found;
}

} // namespace kelvaro
