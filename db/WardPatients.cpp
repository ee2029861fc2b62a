/*
 * Reads a section's patients from the dialect's patient source into WardPatient rows. The rows are
 * sorted after reading, by a key made from each bed's leading number and text and then the
 * admission number. The same in-hospital condition picks the chart documents that
 * ReadSectionChartDocuments returns.
 */
#include "db/WardPatients.h"

#include "db/Patients.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace kelvaro
{

namespace
{

QString InHospitalCondition(const QString& section)
{
    // Limits rows to the section and to patients whose status is kInHospital.
    return QStringLiteral(" where InHospitalSection='") + Quoted(section) +
           QStringLiteral("' and CurrentStatus=") + QString::number(kInHospital);
}

// The number a bed begins with; none for a bed that does not.
std::optional<qlonglong> LeadingNumber(const QString& bed)
{
    const QString text = bed.trimmed();
    qsizetype digits = 0;
    // Only ASCII digits count, and at most 18, so the value fits a long long: "12A" gives 12,
    // "A12" gives none.
    while (digits < text.size() && digits < 18 && text.at(digits).isDigit() &&
           text.at(digits).unicode() < 128)
        ++digits;
    if (digits == 0)
        return std::nullopt;
    return text.left(digits).toLongLong();
}

// Numbered beds first, by number, then by text.
auto BedKey(const QString& bed)
{
    const std::optional<qlonglong> number = LeadingNumber(bed);
    // False sorts before true, so numbered beds come first; ties fall to the trimmed text, giving
    // "2" < "2A" < "10" < "A".
    return std::tuple(!number.has_value(), number.value_or(0), bed.trimmed());
}

// The patients `condition` selects, in bed order.
bool ReadWardPatients(Database& db, const QString& condition, std::vector<WardPatient>& patients,
                      QString* error)
{
    Rows rows;
    if (!db.Select(QStringLiteral("select ContentID,SerialNumber,Name,BedNo,InHospitalDate from ") +
                       db.dialect().PatientSource + condition,
                   rows, error))
        return false;
    // Cleared only after a successful select, so a failed read leaves the caller's vector as it
    // was.
    patients.clear();
    for (const Row& row : rows)
        patients.push_back({row.text(QStringLiteral("ContentID")),
                            row.text(QStringLiteral("SerialNumber")),
                            row.text(QStringLiteral("Name")), row.text(QStringLiteral("BedNo")),
                            row.dateTime(QStringLiteral("InHospitalDate")).date()});
    // Sorting happens here because the order rests on the parsed bed number, which the statement
    // does not compute.
    std::sort(patients.begin(), patients.end(), [](const WardPatient& a, const WardPatient& b) {
        return BedThenSerialBefore(a.BedNo, a.SerialNumber, b.BedNo, b.SerialNumber);
    });
    return true;
}

} // namespace

bool BedBefore(const QString& a, const QString& b)
{
    return BedKey(a) < BedKey(b);
}

bool BedThenSerialBefore(const QString& bedA, const QString& serialA, const QString& bedB,
                         const QString& serialB)
{
    // After the bed key, serials compare as plain text, so serial "10" sorts before "9" in the
    // same bed.
    return std::tuple(BedKey(bedA), serialA) < std::tuple(BedKey(bedB), serialB);
}

bool ReadPatientsInHospital(Database& db, const QString& section,
                            std::vector<WardPatient>& patients, QString* error)
{
    return ReadWardPatients(db, InHospitalCondition(section), patients, error);
}

bool ReadSectionPatientsSince(Database& db, const QString& section, const QDate& since,
                              std::vector<WardPatient>& patients, QString* error)
{
    // Since the literal is midnight of `since` and the test is >=, a patient discharged any time
    // that day is included.
    return ReadWardPatients(
        db,
        QStringLiteral(" where InHospitalSection='") + Quoted(section) +
            QStringLiteral("' and (CurrentStatus=%1 or OutHospitalDate>=").arg(kInHospital) +
            DateTimeLiteral(db.dialect(), QDateTime(since, QTime(0, 0))) + QLatin1Char(')'),
        patients, error);
}

bool ReadSectionChartDocuments(Database& db, const QString& section,
                               std::map<QString, QByteArray>& documents, QString* error)
{
    Rows rows;
    // Only chart rows whose PatientID is the ContentID of a patient now in hospital in the section
    // are read.
    if (!db.Select(QStringLiteral("select PatientID,BodyTempData from tblFebriloInfo where "
                                  "PatientID in (select ContentID from tblInPatientInfo") +
                       InHospitalCondition(section) + QLatin1Char(')'),
                   rows, error))
        return false;
    documents.clear();
    // emplace keeps the first row seen for a PatientID; later rows with the same ID are dropped.
    for (const Row& row : rows)
        documents.emplace(row.text(QStringLiteral("PatientID")),
                          row.bytes(QStringLiteral("BodyTempData")));
    return true;
}

} // namespace kelvaro
