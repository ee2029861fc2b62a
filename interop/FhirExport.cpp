/*
 * Exports one patient's chart as a FHIR Bundle file. ReadStay opens the chart through the
 * WardService and copies its registration into a FhirAdmission. VitalSignsBundle then builds the
 * JSON with the start hour from the system parameters, and WriteWholeOutput writes it.
 */
#include "interop/FhirExport.h"

#include "chart/_temperaturedata.h"
#include "common/ReportError.h"
#include "common/WholeOutput.h"
#include "db/AuditLog.h"
#include "db/SystemParameters.h"
#include "interop/FhirBundle.h"
#include "ward/WardService.h"

#include <QJsonDocument>

namespace kelvaro
{

namespace
{

bool ReadStay(WardService& ward, const QString& patientId, FhirAdmission& stay,
              TemperatureDataMap& days, QString* error)
{
    _TemperatureData chart(&ward.database());
    OpenedChart opened;
    if (!ward.OpenPatientChart(chart, patientId, opened, error))
        return false;
    // A chart that was opened but not read whole stops here, so no partial record is written.
    if (!opened.whole)
        return ReportError(QStringLiteral("此病人的体温单数据无法完整读取，没有导出"), error);
    const PatientRegistration& r = opened.patient.registration;
    stay = {r.SerialNumber,
            r.Name,
            r.Sex,
            r.InHospitalSection,
            r.BedNo,
            r.InHospitalDate,
            opened.patient.OutHospitalDate};
    days = chart.Days();
    return true;
}

} // namespace

bool WriteVitalSignsFile(WardService& ward, const QString& patientId, const QString& path,
                         QString* error)
{
    FhirAdmission stay;
    TemperatureDataMap days;
    if (!ReadStay(ward, patientId, stay, days, error))
        return false;
    const QByteArray json =
        QJsonDocument(VitalSignsBundle(stay, days, ReadSystemParameters(ward.database()).StartHour))
            .toJson();
    if (!WriteWholeOutput(path, json, error))
        return false;
    // Reached only after the write succeeded, so a failed export leaves no audit entry; the serial
    // number and path go with it.
    ward.AuditRead(audit::FhirExported, patientId, stay.serialNumber,
                   QStringLiteral("文件 ") + path);
    return true;
}

} // namespace kelvaro
