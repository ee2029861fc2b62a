/*
 * Fills a chart's patient header (admission number, name, age, sex, section, bed, admission and
 * discharge dates) from the stored patient record. It also finds the single content ID that
 * belongs to an admission number.
 */
#include "chart/PatientBaseInfo.h"

#include "chart/_temperaturedata.h"
#include "common/ReportError.h"
#include "db/Patients.h"

#include <QDateTime>

namespace kelvaro
{

namespace
{

// A missing discharge date reads as the zero date of the original engine.
QString DateText(const QDateTime& value)
{
    // An invalid value gives the fixed date, so the field is always a date string.
    const QDate date = value.isValid() ? value.date() : QDate(1899, 12, 30);
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

bool ReadPatientBaseInfo(Database& db, _TemperatureData& chart, QString* error)
{
    // The error is cleared first. A false return covers both a failed read and a patient that was
    // not found.
    if (error)
        error->clear();
    std::optional<PatientHeader> found;
    if (!ReadPatientBase(db, chart.PatientID, found, error) || !found)
        return false;
    TakePatientHeader(chart, *found);
    return true;
}

void TakePatientHeader(_TemperatureData& chart, const PatientHeader& patient)
{
    const PatientRegistration& r = patient.registration;
    chart.SerialNumber = r.SerialNumber;
    chart.Name = r.Name;
    chart.Age = r.Age;
    chart.AgeUnit = r.AgeUnit;
    chart.Sex = r.Sex;
    chart.InHospitalSection = r.InHospitalSection;
    chart.BedNo = r.BedNo;
    chart.InHospitalDate = DateText(r.InHospitalDate);
    chart.OutHospitalDate = DateText(patient.OutHospitalDate);
}

bool FindContentIdBySerial(Database& db, const QString& serialNumber, QString& contentId,
                           QString* error)
{
    QStringList ids;
    if (!ReadContentIdsBySerial(db, serialNumber, ids, error))
        return false;
    // Exactly one match is required. No match and several matches each return false with their own
    // message.
    if (ids.size() != 1)
        return ReportError(ids.empty() ? QStringLiteral("没有住院号为 %1 的病人").arg(serialNumber)
                                       : QStringLiteral("住院号 %1 属于多个病人").arg(serialNumber),
                           error);
    contentId = ids.front();
    return true;
}

} // namespace kelvaro
