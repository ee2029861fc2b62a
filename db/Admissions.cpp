/*
 * Reads admissions from tblInPatientInfo. Each public call builds a where-condition from a quoted
 * value and hands it to SelectAdmissions, which turns every row into an Admission. ClaimAdmission
 * first takes the chart through ClaimChart and then reads the patient, so it belongs inside a
 * transaction the caller has opened.
 */
#include "db/Admissions.h"

#include "db/Charts.h"

namespace kelvaro
{

namespace
{

bool SelectAdmissions(Database& db, const QString& condition, std::vector<Admission>& found,
                      QString* error)
{
    Rows rows;
    if (!db.Select(QStringLiteral("select ContentID,SerialNumber,Name,Sex,Age,AgeUnit,"
                                  "InHospitalSection,BedNo,InHospitalDate,OutHospitalDate,"
                                  "CurrentStatus from tblInPatientInfo where ") +
                       condition,
                   rows, error))
        return false;
    // Cleared only after the select succeeds, so a failed read leaves the caller's vector as it
    // was.
    found.clear();
    // ContentID, CurrentStatus and OutHospitalDate are read here; RegistrationOf takes what it
    // needs from the same row.
    for (const Row& row : rows)
        found.push_back(Admission{row.text(QStringLiteral("ContentID")),
                                  row.value(QStringLiteral("CurrentStatus")).toInt(),
                                  RegistrationOf(row),
                                  row.dateTime(QStringLiteral("OutHospitalDate"))});
    return true;
}

} // namespace

bool FindAdmissionsBySerial(Database& db, const QString& serialNumber,
                            std::vector<Admission>& found, QString* error)
{
    return SelectAdmissions(db, QStringLiteral("SerialNumber='") + Quoted(serialNumber) + u'\'',
                            found, error);
}

bool ReadAdmission(Database& db, const QString& contentID, std::optional<Admission>& found,
                   QString* error)
{
    std::vector<Admission> rows;
    if (!SelectAdmissions(db, QStringLiteral("ContentID='") + Quoted(contentID) + u'\'', rows,
                          error))
        return false;
    found.reset();
    // When several rows share the ContentID, the first one returned is taken.
    if (!rows.empty())
        found = rows.front();
    return true;
}

bool ClaimAdmission(Database& db, const QString& contentID, std::optional<Admission>& found,
                    QString* error)
{
    // ClaimChart's answer is not used: an empty `found` after the read says the same.
    bool registered = false; // the read below says it as well
    return ClaimChart(db, contentID, registered, error) &&
           ReadAdmission(db, contentID, found, error);
}

} // namespace kelvaro
