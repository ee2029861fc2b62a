// The bedside server under a hospital's tablets: the real program's `serve`
// (plain HTTP on loopback, so that the figures are the server's and not the
// clients' TLS) on a PostgreSQL home with some 2,000 patients in hospital in
// 50 sections (support/Hospital.h), and --sessions (300) sessions, six to a
// section, each on a connection of its own as a tablet's browser keeps one.
// Each logs in as a nurse of its section and takes its share of the ward's
// 14:00 round through the JSON interface for --seconds (60): every
// --interval ms (10000: the hospital's 2,000 patients in about the minute)
// the round list, the next patient's slot, and its save with a new
// temperature, as the page does, over and over. The tablets log in all at
// once at the start, and take their rounds as soon as they are in, while
// the others' logins are still being checked.
//
// Prints the logins', round lists', slot reads' and saves' times (all, and
// those after the last login), the server's processor time and memory (the
// high-water mark of its resident set and the set at the end), and the bytes
// of the first page as a browser loads it (HTML, CSS, JS, with their
// headers). At the end every chart is read back from the
// database: each day a session saved must hold what it saved last. Aims: 0
// lost, save p99 under 100 ms, round list p99 under 50 ms, under 150 MB,
// under 100 KB. Needs the server named by KELVARO_TEST_PG_*.
//
//   bedside [--seconds N] [--sessions N] [--interval MS]
#include "common/ProgramHome.h"
#include "db/NewAppConfig.h"
#include "db/StoredConnection.h"
#include "model/ChartDocument.h"
#include "support/BenchDatabase.h"
#include "support/Figures.h"
#include "support/Hospital.h"
#include "support/HttpSession.h"
#include "support/ServedProgram.h"
#include "support/ServerSettings.h"
#include "support/Workstation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QThread>

#include <map>
#include <thread>

using namespace kelvaro;
using namespace kelvaro::bench;

namespace
{

const QStringList firstPage{QStringLiteral("/"), QStringLiteral("/bedside.css"),
                            QStringLiteral("/bedside.js")};

struct Options {
    int seconds = 60;
    int sessions = 300;
    int interval = 10000;
};

// Requests of one kind: when each began (ms into the run) and how long it
// took.
struct Timings {
    std::vector<double> at, ms;
    void Time(const QElapsedTimer& run, const std::function<void()>& request)
    {
        at.push_back(double(run.elapsed()));
        ms.push_back(Ms(request));
    }
    // The times of the requests begun from `from` ms on.
    std::vector<double> From(double from) const
    {
        std::vector<double> later;
        for (size_t i = 0; i < at.size(); ++i)
            if (at[i] >= from)
                later.push_back(ms[i]);
        return later;
    }
};

// What one session did; no other thread touches it.
struct SessionRun {
    Outcome outcome; // the days saved, as a workstation's
    Timings login, list, open, save;
};

// A distinct plausible temperature for each of a patient's saves in a run.
QString Temperature(int step)
{
    return QStringLiteral("%1.%2").arg(35 + step / 10 % 5).arg(step % 10);
}

void Fail(SessionRun& run, const QString& what, const HttpReply& reply)
{
    if (run.outcome.failed++ == 0)
        run.outcome.error = QStringLiteral("%1: %2 %3")
                                .arg(what)
                                .arg(reply.status)
                                .arg(QString::fromUtf8(reply.body.left(200)));
}

// One tablet: its login, then a patient of its share every interval until
// the deadline.
void RunSession(quint16 port, int number, const QStringList& share,
                const std::map<QString, QString>& serials, const Options& options,
                const QElapsedTimer& clock, SessionRun& run)
{
    HttpSession http(port);
    HttpReply reply;
    run.login.Time(clock, [&] { reply = http.Login(NurseCode(number), NursePassword()); });
    if (reply.status != 200)
        return Fail(run, QStringLiteral("login"), reply);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QByteArray slot =
        "date=" + today.toLatin1() + "&slot=" + QByteArray::number(kCheckedSlot);
    // The tablets' rounds out of step with each other, as the wards' are.
    QThread::msleep(ulong(number * options.interval / options.sessions));
    QDeadlineTimer tick(options.interval);
    for (int step = 0; !share.isEmpty() && !clock.hasExpired(options.seconds * 1000LL); ++step) {
        run.list.Time(clock, [&] { reply = http.Get("/api/round?" + slot); });
        if (reply.status != 200 ||
            reply.Json().value(QStringLiteral("patients")).toArray().isEmpty())
            return Fail(run, QStringLiteral("round"), reply);
        const QString& id = share.at(step % share.size());
        const QByteArray patient = "serial=" + serials.at(id).toLatin1() + '&' + slot;
        run.open.Time(clock, [&] { reply = http.Get("/api/patient?" + patient); });
        if (reply.status != 200)
            return Fail(run, QStringLiteral("patient"), reply);
        const QString value = Temperature(step / int(share.size()));
        const QJsonObject save{
            {QStringLiteral("values"),
             QJsonObject{{QStringLiteral("temperature"), value},
                         {QStringLiteral("route"), QStringLiteral("腋表")},
                         {QStringLiteral("pulse"), QString::number(70 + step % 20)}}},
            {QStringLiteral("seen"), reply.Json().value(QStringLiteral("seen"))}};
        run.save.Time(clock, [&] { reply = http.Post("/api/save?" + patient, save); });
        if (reply.status == 200)
            run.outcome.saved[{id, today}] = value;
        else
            Fail(run, QStringLiteral("save"), reply);
        QThread::msleep(ulong(std::max<qint64>(0, tick.remainingTime())));
        tick.setRemainingTime(options.interval);
    }
}

// The home `serve` works on: the benchmark's database, kept as init-db keeps
// a server's (which itself makes only new databases). The bench has entered it.
bool MakeHome(const ConnectionSettings& server)
{
    QString error;
    if (CreateAppConfig(QStringLiteral("PostgreSQL"), QStringLiteral("Bench"), &error) &&
        SaveStoredConnection(server))
        return true;
    Out() << "cannot make the home: " << error << Qt::endl;
    return false;
}

qsizetype FirstPageBytes(quint16 port)
{
    HttpSession browser(port);
    qsizetype bytes = 0;
    for (const QString& path : firstPage)
        bytes += browser.Get(path.toLatin1()).bytes;
    return bytes;
}

void Report(Database& db, const std::vector<SessionRun>& runs, const ServedProgram& server)
{
    std::vector<Outcome> outcomes;
    Timings login, list, open, save;
    double lastLogin = 0;
    int failed = 0;
    for (const SessionRun& run : runs) {
        if (!run.outcome.error.isEmpty() && failed == 0)
            Out() << "first failure: " << run.outcome.error << Qt::endl;
        failed += run.outcome.failed;
        outcomes.push_back(run.outcome);
        for (const auto& [all, one] : {std::pair{&login, &run.login},
                                       {&list, &run.list},
                                       {&open, &run.open},
                                       {&save, &run.save}}) {
            all->at.insert(all->at.end(), one->at.begin(), one->at.end());
            all->ms.insert(all->ms.end(), one->ms.begin(), one->ms.end());
        }
        if (!run.login.at.empty())
            lastLogin = std::max(lastLogin, run.login.at.front() + run.login.ms.front());
    }
    Out() << "saves: " << save.ms.size() << ", failed requests: " << failed << Qt::endl;
    Out() << "lost days: " << LostDays(db, outcomes) << Qt::endl;
    Figure(QStringLiteral("all logged in after"), lastLogin / 1000, " s");
    for (const auto& [name, timings] : {std::pair{QStringLiteral("login"), &login},
                                        {QStringLiteral("round list"), &list},
                                        {QStringLiteral("patient's slot"), &open},
                                        {QStringLiteral("save"), &save}}) {
        Figure(name + QStringLiteral(" p50"), Percentile(timings->ms, 0.50), " ms");
        Figure(name + QStringLiteral(" p99"), Percentile(timings->ms, 0.99), " ms");
        if (timings == &login)
            continue;
        const std::vector<double> later = timings->From(lastLogin);
        Figure(name + QStringLiteral(" p99 after the logins"), Percentile(later, 0.99), " ms");
    }
    Figure(QStringLiteral("server processor time"), server.CpuSeconds(), " s");
    Figure(QStringLiteral("server peak memory"), server.PeakMb(), " MB");
    Figure(QStringLiteral("server memory at the end"), server.ResidentMb(), " MB");
}

int Run(const Options& options, BenchDatabase& bench, const QString& home)
{
    std::vector<InPatient> patients;
    if (!BuildUsualHospital(bench.db, patients))
        return 1;
    if (!MakeHome(bench.settings()))
        return 1;
    ServedProgram server;
    if (!server.Start(QStringLiteral(KELVARO_EXECUTABLE),
                      {QStringLiteral("--home"), home, QStringLiteral("serve"),
                       QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--plain"),
                       QStringLiteral("--max-connections"),
                       QString::number(options.sessions + 16)})) {
        Out() << "serve did not start" << Qt::endl;
        return 1;
    }
    std::map<QString, QString> serials;
    for (const InPatient& patient : patients)
        serials[patient.id] = patient.serial;
    const std::vector<QStringList> shares = RoundShares(patients, options.sessions);
    std::vector<SessionRun> runs(size_t(options.sessions));
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> sessions;
    for (int s = 0; s < options.sessions; ++s)
        sessions.emplace_back(RunSession, server.port, s, std::cref(shares[size_t(s)]),
                              std::cref(serials), std::cref(options), std::cref(clock),
                              std::ref(runs[size_t(s)]));
    for (std::thread& session : sessions)
        session.join();
    Out() << QStringLiteral("sessions: %1 in %2 sections, %3 patients in hospital, %4 s, a "
                            "patient every %5 ms each")
                 .arg(options.sessions)
                 .arg(kHospitalSections)
                 .arg(patients.size())
                 .arg(options.seconds)
                 .arg(options.interval)
          << Qt::endl;
    Report(bench.db, runs, server);
    Out() << "first page: " << FirstPageBytes(server.port) << " bytes" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ConnectionSettings server;
    if (!ServerSettings(server)) {
        Out() << "bedside: skipped (KELVARO_TEST_PG_HOST is not set)" << Qt::endl;
        return 0;
    }
    const QStringList args = app.arguments();
    Options options;
    options.seconds = OptionValue(args, QStringLiteral("--seconds"), options.seconds);
    options.sessions =
        std::max(1, OptionValue(args, QStringLiteral("--sessions"), options.sessions));
    options.interval =
        std::max(1, OptionValue(args, QStringLiteral("--interval"), options.interval));
    QTemporaryDir home;
    EnterProgramHome(home.path()); // the server's home, and the error log of the read-back
    BenchDatabase bench(Engine::PostgreSQL);
    if (!bench.Create(QStringLiteral("bedside")))
        return 1;
    // libxml2 is made ready once, before the read-back's charts use it.
    DocumentWriter(QStringLiteral("P"), QStringLiteral("S"), {});
    return Run(options, bench, home.path());
}
