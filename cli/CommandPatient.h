#pragma once
#include "chart/_temperaturedata.h"
#include "cli/CommandAudit.h"
#include "db/Database.h"
#include "ward/WardService.h"

#include <QString>

namespace kelvaro
{

// What a headless command works on: the database of the program home, the
// ward service on it (the commands act as the administrator; no administrator
// logged in, so the audit names the command's own user), a chart manager on
// it, and the patient found by admission number.
struct CommandPatient {
    Database db;
    WardService ward{db, QStringLiteral("admin"), CommandLineUser()};
    _TemperatureData chart{&db};
    QString patientId;
};

// Opens the home database and finds the patient with admission number
// `serialNumber`; false with a message for the command's user otherwise.
bool OpenCommandPatient(const QString& serialNumber, CommandPatient& target,
                        QString* error = nullptr);
// The same, and opens his chart in target.chart.
bool OpenCommandChart(const QString& serialNumber, CommandPatient& target,
                      QString* error = nullptr);

} // namespace kelvaro
