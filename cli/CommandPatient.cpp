/*
 * Opens the home database for a headless command and finds the patient by admission number,
 * optionally opening the chart as well.
 */
#include "cli/CommandPatient.h"

#include "chart/PatientBaseInfo.h"
#include "common/ReportError.h"
#include "db/HomeDatabase.h"

namespace kelvaro
{

bool OpenCommandPatient(const QString& serialNumber, CommandPatient& target, QString* error)
{
    QString problem;
    if (!OpenHomeDatabase(target.db, &problem))
        return ReportError(QStringLiteral("连接数据库失败：") + problem, error);
    return FindContentIdBySerial(target.db, serialNumber, target.patientId, error);
}

bool OpenCommandChart(const QString& serialNumber, CommandPatient& target, QString* error)
{
    // The chart is opened only after the patient has been found.
    return OpenCommandPatient(serialNumber, target, error) &&
           target.ward.OpenPatientChart(target.chart, target.patientId, error);
}

} // namespace kelvaro
