#include "interop/FhirExport.h"

#include "chart/ChartRow.h"
#include "common/ReportError.h"
#include "db/Admissions.h"
#include "db/Charts.h"
#include "db/SystemParameters.h"
#include "interop/FhirBundle.h"

#include <QJsonDocument>
#include <QSaveFile>

namespace kelvaro
{

namespace
{

bool ReadStay(Database& db, const QString& patientId, FhirAdmission& stay, TemperatureDataMap& days,
              QString* error)
{
    std::optional<Admission> admission;
    if (!ReadAdmission(db, patientId, admission, error))
        return false;
    if (!admission)
        return ReportError(QStringLiteral("没有找到此病人"), error);
    const PatientRegistration& r = admission->registration;
    stay = {r.SerialNumber,
            r.Name,
            r.Sex,
            r.InHospitalSection,
            r.BedNo,
            r.InHospitalDate,
            admission->CurrentStatus == kDischarged ? admission->OutHospitalDate : QDateTime()};
    std::optional<QByteArray> document;
    if (!ReadChartDocument(db, patientId, document, error))
        return false;
    if (ReadStoredDocument(document.value_or(QByteArray()), patientId, r.SerialNumber, days) ==
        StoredDocument::Rejected)
        return ReportError(QStringLiteral("此病人的体温单数据无法完整读取，没有导出"), error);
    return true;
}

} // namespace

bool WriteVitalSignsFile(Database& db, const QString& patientId, const QString& path,
                         QString* error)
{
    FhirAdmission stay;
    TemperatureDataMap days;
    if (!ReadStay(db, patientId, stay, days, error))
        return false;
    const QByteArray json =
        QJsonDocument(VitalSignsBundle(stay, days, ReadSystemParameters(db).StartHour)).toJson();
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(json) == json.size() && file.commit())
        return true;
    return ReportError(QStringLiteral("不能写入文件 %1：%2").arg(path, file.errorString()), error);
}

} // namespace kelvaro
