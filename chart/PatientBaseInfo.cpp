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
QString DateText(const Row& row, const QString& column)
{
    const QDateTime value = row.dateTime(column);
    const QDate date = value.isValid() ? value.date() : QDate(1899, 12, 30);
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

bool ReadPatientBaseInfo(Database& db, _TemperatureData& chart, QString* error)
{
    if (error)
        error->clear();
    std::optional<Row> found;
    if (!ReadPatientBase(db, chart.PatientID, found, error) || !found)
        return false;
    const Row& row = *found;
    chart.SerialNumber = row.text(QStringLiteral("SerialNumber"));
    chart.Name = row.text(QStringLiteral("Name"));
    chart.Age = row.text(QStringLiteral("Age"));
    chart.AgeUnit = row.text(QStringLiteral("AgeUnit"));
    chart.Sex = row.text(QStringLiteral("Sex"));
    chart.InHospitalSection = row.text(QStringLiteral("InHospitalSection"));
    chart.BedNo = row.text(QStringLiteral("BedNo"));
    chart.InHospitalDate = DateText(row, QStringLiteral("InHospitalDate"));
    chart.OutHospitalDate = DateText(row, QStringLiteral("OutHospitalDate"));
    return true;
}

bool FindContentIdBySerial(Database& db, const QString& serialNumber, QString& contentId,
                           QString* error)
{
    QStringList ids;
    if (!ReadContentIdsBySerial(db, serialNumber, ids, error))
        return false;
    if (ids.size() != 1)
        return ReportError(ids.empty() ? QStringLiteral("没有住院号为 %1 的病人").arg(serialNumber)
                                       : QStringLiteral("住院号 %1 属于多个病人").arg(serialNumber),
                           error);
    contentId = ids.front();
    return true;
}

bool OpenPatientChart(Database& db, _TemperatureData& chart, const QString& patientId,
                      QString* error)
{
    chart.ResetPatient();
    chart.ClearDays();
    chart.PatientID = patientId;
    QString problem;
    if (!ReadPatientBaseInfo(db, chart, &problem)) {
        if (problem.isEmpty())
            chart.CloseChart(); // deleted meanwhile: nothing of his is open
        return ReportError(problem.isEmpty() ? QStringLiteral("没有找到此病人") : problem, error);
    }
    chart.LoadChart();
    return true;
}

} // namespace kelvaro
