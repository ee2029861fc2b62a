/*
 * Session's methods copy values between the session and its connection: the dialect, the server
 * values and the system parameters. They also write audit entries under the logged-in user.
 * CreateChartResources and ReleaseChartResources make and drop the chart bitmap and the chart
 * manager.
 */
#include "app/Session.h"

#include "db/AuditLog.h"
#include "db/SystemParameters.h"
#include "model/ChartTitle.h"
#include "render/DrawChartPage.h"

namespace kelvaro
{

namespace
{
// The size of the blank white bitmap that CreateChartResources makes.
constexpr QSize kEmptyPage(800, 1150);
} // namespace

Session::Session() = default;
Session::~Session() = default;

bool Session::IsAdministrator() const
{
    // The match ignores case, so "Admin" counts as well.
    return UserNumber.toLower() == QLatin1String("admin");
}

bool Session::HasOpenPatient() const
{
    // False both without a chart manager and with one whose PatientID is empty.
    return ChartData && !ChartData->PatientID.isEmpty();
}

void Session::TakeDialect()
{
    const Dialect& dialect = DBConnect.dialect();
    // Only these five values are copied; nothing else of the dialect is kept here.
    DateQuote = dialect.DateQuote;
    DateTimeFormat = dialect.DateTimeFormat;
    DayStartSuffix = dialect.DayStartSuffix;
    DayEndSuffix = dialect.DayEndSuffix;
    PatientSource = dialect.PatientSource;
}

ConnectionSettings Session::ServerSettings() const
{
    // The result starts from the connection's own settings, so only the four server values are
    // overridden.
    ConnectionSettings settings = DBConnect.settings();
    settings.ServerName = ServerName;
    settings.DBUser = DBUser;
    settings.DBPassword = DBPassword;
    settings.DBName = DBName;
    return settings;
}

void Session::TakeServerValues(const ConnectionSettings& settings)
{
    ServerName = settings.ServerName;
    DBUser = settings.DBUser;
    DBPassword = settings.DBPassword;
    DBName = settings.DBName;
}

void Session::LoadSystemParameters()
{
    // Of the parameters read, only StartHour and PrintMode are kept.
    const SystemParameters parameters = ReadSystemParameters(DBConnect);
    StartHour = parameters.StartHour;
    PrintMode = parameters.PrintMode;
}

void Session::Audit(const QString& operation, const QString& detail)
{
    AppendAuditOrLog(DBConnect, {UserNumber, operation, detail});
}

void Session::CreateChartResources()
{
    ChartBitmap = QImage(kEmptyPage, QImage::Format_RGB32);
    ChartBitmap.fill(Qt::white);
    ChartPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The chart manager is given the address of DBConnect, so it works on the session's one
    // connection.
    ChartData = std::make_unique<_TemperatureData>(&DBConnect);
    ChartData->Title = ScrambledChartTitle(HospitalName);
    ChartData->Operator = UserNumber;
    // ResetPatient runs after the title and operator are set.
    ChartData->ResetPatient();
}

void Session::ReleaseChartResources()
{
    // The printer object is left in place; only the chart manager and the bitmap go.
    ChartData.reset();
    ChartBitmap = QImage();
}

ChartPageSettings Session::PageSettings(bool offsetPage) const
{
    // The flag is passed on as the last field, next to the hour and both offsets.
    return {StartHour, Offset, TitleOffset, offsetPage};
}

QString AuditOutcome(bool done, const QString& what, const QString& error)
{
    // On failure `what` is dropped; for example, (false, "x", "disk full") gives "失败：disk full".
    return done ? QStringLiteral("成功：") + what : QStringLiteral("失败：") + error;
}

} // namespace kelvaro
