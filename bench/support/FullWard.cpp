#include "support/FullWard.h"

#include "chart/_temperaturedata.h"
#include "common/ContentId.h"
#include "db/Patients.h"
#include "support/ChartDays.h"

namespace kelvaro::bench
{

bool BuildFullWard(Database& db, const QString& section, int patients, int days, const QDate& today)
{
    const TemperatureDataMap full = FullDays(today.addDays(-days), days);
    for (int bed = 1; bed <= patients; ++bed) {
        _TemperatureData chart(&db);
        chart.PatientID = NewContentID();
        chart.SerialNumber = QStringLiteral("W%1").arg(bed);
        chart.EditDays() = full;
        const PatientRegistration patient{chart.SerialNumber,
                                          "病人",
                                          "男",
                                          "50",
                                          "岁",
                                          section,
                                          QString::number(bed),
                                          QDateTime(today.addDays(-days), QTime(9, 0))};
        if (!InsertPatient(db, chart.PatientID, patient) || !chart.SaveChart())
            return false;
    }
    return true;
}

} // namespace kelvaro::bench
