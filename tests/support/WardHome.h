#pragma once
// A home made by init-db in the shell's directory, its database open for the
// test to fill as the program does: sections, patients, and days saved
// through the one store.
#include "support/ShellFixture.h"

#include "chart/DaySave.h"
#include "chart/_temperaturedata.h"
#include "db/Patients.h"
#include "db/Sections.h"

namespace kelvaro::test
{

class WardHomeTest : public ShellTest
{
protected:
    // The home "h" with `sections`, its database open in `db`.
    void MakeWardHome(const QStringList& sections)
    {
        ASSERT_NO_FATAL_FAILURE(InitHome());
        ConnectionSettings settings;
        settings.file = Path(QStringLiteral("h/QMDB.mdb"));
        QString error;
        ASSERT_TRUE(db.Open(settings, &error)) << error.toStdString();
        for (const QString& section : sections)
            ASSERT_TRUE(AddSection(db, section));
    }

    // Patient "ID<serial>", "病人<serial>", a man of `age` admitted at 09:00.
    void Register(const QString& serial, const QString& section, const QString& bed,
                  const QDate& admitted, const QString& age = QStringLiteral("40"))
    {
        ASSERT_TRUE(InsertPatient(db, QStringLiteral("ID") + serial,
                                  {serial, QStringLiteral("病人") + serial, "男", age, "岁",
                                   section, bed, QDateTime(admitted, QTime(9, 0))}));
    }

    // `day` stored in the chart of the patient of `serial`, as nurse1 saves it.
    void StoreDay(const QString& serial, const TemperatureData& day)
    {
        _TemperatureData chart(&db);
        chart.PatientID = QStringLiteral("ID") + serial;
        chart.SerialNumber = serial;
        ASSERT_TRUE(SaveDay(db, chart, day, QStringLiteral("nurse1")).stored);
    }

    Database db;
};

} // namespace kelvaro::test
