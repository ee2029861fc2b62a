/*
 * Builds the bedside server fixture. SetUp makes a schema-only database for the engine parameter,
 * adds one section with two nurses, registers one patient three days before now, writes a
 * self-signed certificate and key into a temporary directory with openssl, and starts the server.
 * Restart rebuilds the service and the server, wiring the server's callbacks to the service and to
 * the fixture's hook and clock shift. The helpers log a client in and read the audit's
 * workstations back.
 */
#include "BedsideFixture.h"

#include "db/Sections.h"
#include "db/Users.h"
#include "ward/WardService.h"

#include <QFile>
#include <QProcess>

namespace kelvaro::test
{

namespace
{

// Returns the file's bytes with a zero byte appended; a file that fails to open is reported, and
// gives only that byte.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll() + '\0';
}

} // namespace

void BedsideTest::SetUp()
{
    KELVARO_FRESH_DATABASE_OR_SKIP(fresh, GetParam(), FreshDatabase::Contents::Schema);
    Database& db = fresh.db();
    QString error;
    ASSERT_TRUE(AddSection(db, QStringLiteral("内科"), &error)) << error.toStdString();
    for (const char* nurse : {"nurse1", "nurse2"})
        ASSERT_TRUE(
            AddUser(db, QLatin1String(nurse), QStringLiteral("pw"), QStringLiteral("内科"), &error))
            << error.toStdString();
    // The patient is registered as admin, and his id is kept in patient for tests that read his
    // chart or history.
    WardService ward(db, QStringLiteral("admin"));
    const PatientRegistration registration{
        QStringLiteral("A100"), QStringLiteral("张三"),
        QStringLiteral("男"),   QStringLiteral("45"),
        QStringLiteral("岁"),   QStringLiteral("内科"),
        QStringLiteral("12"),   QDateTime::currentDateTime().addDays(-3)};
    ASSERT_TRUE(ward.Register(registration, patient, &error)) << error.toStdString();
    // Makes a P-256 certificate for localhost, valid two days, with an unencrypted key; a non-zero
    // exit fails SetUp.
    ASSERT_EQ(QProcess::execute(
                  QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"),
                   tls.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   tls.filePath(QStringLiteral("cert.pem"))}),
              0);
    Restart({});
}

void BedsideTest::TearDown()
{
    // The server's callbacks call into service, so the server goes first.
    server.reset();
    service.reset();
}

void BedsideTest::Restart(const WebServerLimits& limits)
{
    // Stops the old server before its service is replaced.
    server.reset();
    service = std::make_unique<BedsideService>(fresh.settings(), [this] {
        // The service's clock is now moved by clockShift seconds, read on each call so a test can
        // age a session.
        return QDateTime::currentDateTime().addSecs(clockShift.load());
    });
    server = std::make_unique<WebServer>(
        [this](const WebRequest& request) {
            // The hook runs on the server's thread before the service handles the request.
            if (beforeHandling)
                beforeHandling(request);
            return service->Handle(request);
        },
        [](const QString&) { return true; },
        [this](const QString& address, const QString& reason) {
            service->Refused(address, reason);
        },
        BedsideService::AnsweredInTurn);
    WebServerSettings settings;
    settings.certificatePem = FileBytes(tls.filePath(QStringLiteral("cert.pem")));
    settings.keyPem = FileBytes(tls.filePath(QStringLiteral("key.pem")));
    settings.limits = limits;
    QString error;
    ASSERT_TRUE(server->Start(settings, &error)) << error.toStdString();
}

HttpClient BedsideTest::LoggedIn(const QString& user)
{
    HttpClient client = Client();
    EXPECT_EQ(client.Login(user, QStringLiteral("pw")).status, 200);
    return client;
}

QByteArray BedsideTest::SlotQuery() const
{
    // Today's date in ISO form, so the slot always falls within the patient's stay.
    return "serial=A100&slot=3&date=" + QDate::currentDate().toString(Qt::ISODate).toLatin1();
}

QStringList BedsideTest::AuditWorkstations(const QString& operation)
{
    Rows rows;
    QString error;
    // operation is put straight into the SQL text; entries come back in SerialNo order.
    EXPECT_TRUE(fresh.db().Select(
        QStringLiteral("select Workstation from tblAuditLog where Operation='%1' order by SerialNo")
            .arg(operation),
        rows, &error))
        << error.toStdString();
    QStringList names;
    for (const Row& row : rows)
        names << row.text(QStringLiteral("Workstation"));
    return names;
}

} // namespace kelvaro::test
