/*
 * Puts a ward of patients into the database, each with the same run of full chart days that also
 * carry the early warning items. Every patient is registered and then gets a chart saved through
 * the program's own insert and chart save.
 */
#include "support/FullWard.h"

#include "chart/_temperaturedata.h"
#include "common/ContentId.h"
#include "db/Patients.h"
#include "support/ChartDays.h"

namespace kelvaro::bench
{

namespace
{

// Every slot with the early warning items too, so that each row has a score.
TemperatureDataMap WardDays(const QDate& first, int days)
{
    TemperatureDataMap full = FullDays(first, days);
    for (auto& [key, day] : full) {
        for (size_t slot = 0; slot < size_t(SlotCount); ++slot) {
            day.SPO2[slot] = QStringLiteral("96");
            day.YS[slot] = QStringLiteral("清醒");
            day.TT[slot] = QStringLiteral("2");
        }
    }
    return full;
}

} // namespace

bool BuildFullWard(Database& db, const QString& section, int patients, int days, const QDate& today)
{
    // The days start `days` days before today and end yesterday, and one copy of them goes into
    // every chart.
    const TemperatureDataMap full = WardDays(today.addDays(-days), days);
    for (int bed = 1; bed <= patients; ++bed) {
        // Each bed gets a new chart bound to db with a fresh content id; the patient row is
        // inserted before the chart is saved.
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
        // The first failure ends the loop, and the beds saved before it stay in the database.
        if (!InsertPatient(db, chart.PatientID, patient) || !chart.SaveChart())
            return false;
    }
    return true;
}

} // namespace kelvaro::bench
