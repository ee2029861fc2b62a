#pragma once
#include "chart/_temperaturedata.h"
#include "db/Database.h"

#include <QImage>
#include <QPrinter>
#include <QString>

#include <memory>
#include <optional>

namespace kelvaro
{

struct ChartPageSettings;

// The values the parts of the main window share while the program runs, under
// their names: the installation, the connection and its dialect, the logged-in
// user, the backup, printer and offset settings, the system parameters and the
// chart resources. The window owns the one session; start-up fills it, and
// every part reads and sets these values here rather than keeping copies.
class Session
{
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    QString DatabaseKind;
    QString HospitalName;
    QString ServerName, DBUser, DBPassword, DBName;
    QString DateQuote, DateTimeFormat, DayStartSuffix, DayEndSuffix, PatientSource;
    QString UserNumber; // lower case
    QString UserSection;
    int BackupMode = 1;
    std::optional<int> BackupHour, BackupMinute;
    QString PrinterName;
    int Offset = 0;
    int TitleOffset = 0;
    int StartHour = 2;
    int PrintMode = 1;
    QImage ChartBitmap;
    std::unique_ptr<QPrinter> ChartPrinter;
    std::unique_ptr<_TemperatureData> ChartData;
    int PatientStatus = 0; // of the open chart: 1 in hospital, 2 discharged
    Database DBConnect;    // the program's one connection, opened at start-up

    // Sections, users, parameters, options and the database, and the chart
    // file import and export, are the administrator's alone.
    bool IsAdministrator() const;
    // A chart manager with a patient open in it.
    bool HasOpenPatient() const;

    // The dialect values of the connection, under their names; the statements
    // take the dialect from the connection itself.
    void TakeDialect();
    // The connection's settings with the server values of this session.
    ConnectionSettings ServerSettings() const;
    void TakeServerValues(const ConnectionSettings& settings);
    void LoadSystemParameters();

    // An entry of the access audit under the user logged in; a failure to
    // write it goes to the error log.
    void Audit(const QString& operation, const QString& detail);

    // The screen bitmap, the printer object and the one chart manager, made
    // after the login and released when the window closes.
    void CreateChartResources();
    void ReleaseChartResources();

    // A page of the open chart as these values draw it: on the screen the
    // offsets only in the offset preview, printed always.
    ChartPageSettings PageSettings(bool offsetPage) const;
};

// The detail of an audited maintenance step: what it made, or why it failed.
QString AuditOutcome(bool done, const QString& what, const QString& error);

} // namespace kelvaro
