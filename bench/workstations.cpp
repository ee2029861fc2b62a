// Many workstations on one PostgreSQL server: each workstation is a thread
// with its own connection and its own watch on the others' saves, as the
// program has one. Every 100 ms each saves a day of one of its own patients
// (day-level saves, as the entry dialog makes them), and the first few also
// save a day of their own on one chart they all share. At the end every
// chart is read back and every day a workstation believes it saved last
// must hold what it saved. Needs the server named by KELVARO_TEST_PG_*.
//
//   workstations [--seconds N] [--workstations N] [--shared N]
//                (defaults 60, 50 and 10)
#include "ServerSettings.h"
#include "chart/DaySave.h"
#include "chart/_temperaturedata.h"
#include "common/ProgramHome.h"
#include "db/Charts.h"
#include "db/DatabaseWatch.h"
#include "db/Dialect.h"
#include "db/Patients.h"
#include "db/Schema.h"
#include "model/ChartDocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace kelvaro;

namespace
{

QTextStream out(stdout);

constexpr int kOwnPatients = 3;
constexpr int kOwnDays = 14;   // the days of an own chart saved in turn
constexpr int kSharedDays = 7; // the days of the shared chart each workstation saves in turn
constexpr int kEveryMs = 100;
const QDate admission(2015, 1, 1);

struct Options {
    int seconds = 60;
    int workstations = 50;
    int shared = 10;
};

int OptionValue(const QStringList& args, const QString& name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

struct Patient {
    QString id;
    QString serial;
};

// What one workstation did: the last value it saved for each day it saved
// (by patient and date), how long each save took, and what it heard.
struct Outcome {
    std::map<std::pair<QString, QString>, QString> saved;
    std::vector<double> ms;
    std::vector<double> sharedMs; // of the saves on the shared chart alone
    int failed = 0;
    int heard = 0;
    QString error;
};

// A fresh database for the run, dropped at the end.
class BenchServer
{
public:
    ~BenchServer()
    {
        if (name_.isEmpty())
            return;
        Database admin;
        if (admin.Open(admin_))
            admin.Exec(QStringLiteral("drop database if exists %1 with (force)").arg(name_));
    }
    bool Create(QString& error)
    {
        Database admin;
        if (!bench::ServerSettings(admin_) || !admin.Open(admin_, &error))
            return false;
        const QString name =
            QStringLiteral("kelvaro_bench_ws_%1").arg(QCoreApplication::applicationPid());
        if (!admin.Exec(QStringLiteral("create database %1").arg(name), &error))
            return false;
        name_ = name;
        settings = admin_;
        settings.DBName = name;
        Database db;
        return db.Open(settings, &error) && CreateSchema(db, &error);
    }

    ConnectionSettings settings;

private:
    ConnectionSettings admin_;
    QString name_;
};

bool Register(Database& db, const Patient& patient, QString& error)
{
    const PatientRegistration registration{
        patient.serial,       QStringLiteral("病人") + patient.serial,
        QStringLiteral("男"), QStringLiteral("50"),
        QStringLiteral("岁"), QStringLiteral("内科"),
        QStringLiteral("1"),  QDateTime(admission, QTime(8, 0))};
    return InsertPatient(db, patient.id, registration, &error);
}

TemperatureData Day(const QDate& date, const QString& value)
{
    TemperatureData day;
    day.Date = date.toString(QStringLiteral("yyyy-MM-dd"));
    for (int slot = 0; slot < SlotCount; ++slot) {
        day.YB[slot] = value;
        day.MB[slot] = QStringLiteral("80");
        day.EventTime[slot] = day.EventTime2[slot] = QStringLiteral("%1:00").arg(slot * 4 + 2);
        day.HXJ[slot] = QStringLiteral("FALSE");
    }
    return day;
}

// One workstation: its connection, its watch, and a save every 100 ms.
class Workstation
{
public:
    Workstation(int number, std::vector<Patient> own, const Patient* shared, Outcome& outcome)
        : number_(number), own_(std::move(own)), shared_(shared), outcome_(outcome)
    {
    }

    void Run(const ConnectionSettings& settings, int seconds)
    {
        Database db;
        if (!db.Open(settings, &outcome_.error))
            return;
        DatabaseWatch watch(db);
        QObject::connect(&watch, &DatabaseWatch::ChartSaved, [this] { ++outcome_.heard; });
        watch.Start();
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { SaveOnce(db); });
        tick.start(kEveryMs);
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    void SaveOnce(Database& db)
    {
        const Patient& patient = own_[size_t(round_ % kOwnPatients)];
        Save(db, patient, admission.addDays(round_ / kOwnPatients % kOwnDays));
        if (shared_) {
            Save(db, *shared_, admission.addDays(number_ * kSharedDays + round_ % kSharedDays));
            outcome_.sharedMs.push_back(outcome_.ms.back());
        }
        ++round_;
    }

    void Save(Database& db, const Patient& patient, const QDate& date)
    {
        _TemperatureData chart(&db);
        chart.PatientID = patient.id;
        chart.SerialNumber = patient.serial;
        chart.Operator = QStringLiteral("ws%1").arg(number_);
        const QString value = QStringLiteral("%1.%2").arg(number_).arg(round_);
        QElapsedTimer timer;
        timer.start();
        const ChartStoreResult result = SaveDay(db, chart, Day(date, value), chart.Operator);
        outcome_.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!result.stored) {
            if (outcome_.failed++ == 0)
                outcome_.error = result.reason;
            return;
        }
        outcome_.saved[{patient.id, date.toString(QStringLiteral("yyyy-MM-dd"))}] = value;
    }

    int number_;
    std::vector<Patient> own_;
    const Patient* shared_;
    Outcome& outcome_;
    int round_ = 0;
};

// Days a workstation saved that do not hold what it saved last.
int LostDays(Database& db, const std::vector<Outcome>& outcomes)
{
    std::map<QString, TemperatureDataMap> charts;
    int lost = 0;
    for (const Outcome& outcome : outcomes) {
        for (const auto& [key, value] : outcome.saved) {
            const auto& [patientId, date] = key;
            if (!charts.count(patientId)) {
                _TemperatureData chart(&db);
                chart.PatientID = patientId;
                std::optional<PatientHeader> header;
                if (ReadPatientBase(db, patientId, header) && header)
                    chart.SerialNumber = header->registration.SerialNumber;
                chart.LoadChart();
                charts[patientId] = chart.Days;
            }
            const TemperatureDataMap& days = charts[patientId];
            const auto day = days.find(date);
            if (day == days.end() || day->second.YB[0] != value) {
                if (lost++ == 0)
                    out << "first lost day: " << patientId << " " << date << " saved " << value
                        << ", found "
                        << (day == days.end() ? QStringLiteral("none") : day->second.YB[0]) << "\n";
            }
        }
    }
    return lost;
}

qint64 SharedChartKiB(Database& db, const Patient& shared)
{
    std::optional<QByteArray> document;
    return ReadChartDocument(db, shared.id, document) && document ? document->size() / 1024 : 0;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

int Run(const Options& options)
{
    BenchServer server;
    QString error;
    if (!server.Create(error)) {
        out << "cannot make the database: " << error << "\n";
        return 1;
    }
    Database db;
    if (!db.Open(server.settings, &error))
        return 1;
    const Patient shared{QStringLiteral("SHARED"), QStringLiteral("900000")};
    std::vector<std::vector<Patient>> own(size_t(options.workstations));
    bool registered = Register(db, shared, error);
    for (int w = 0; w < options.workstations && registered; ++w) {
        for (int p = 0; p < kOwnPatients && registered; ++p) {
            const QString serial = QString::number(100000 + w * kOwnPatients + p);
            own[size_t(w)].push_back({QStringLiteral("WS") + serial, serial});
            registered = Register(db, own[size_t(w)].back(), error);
        }
    }
    if (!registered) {
        out << "cannot register the patients: " << error << "\n";
        return 1;
    }
    // libxml2 is made ready once, before the threads use it.
    DocumentWriter(shared.id, shared.serial, {});

    std::vector<Outcome> outcomes(size_t(options.workstations));
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < options.workstations; ++w) {
        const Patient* onShared = w < options.shared ? &shared : nullptr;
        threads.emplace_back(QThread::create([&, w, onShared] {
            Workstation(w, own[size_t(w)], onShared, outcomes[size_t(w)])
                .Run(server.settings, options.seconds);
        }));
        threads.back()->start();
    }
    for (const auto& thread : threads)
        thread->wait();

    std::vector<double> ms, sharedMs;
    int failed = 0;
    int heard = 0;
    for (const Outcome& outcome : outcomes) {
        if (!outcome.error.isEmpty())
            out << "a workstation failed: " << outcome.error << "\n";
        ms.insert(ms.end(), outcome.ms.begin(), outcome.ms.end());
        sharedMs.insert(sharedMs.end(), outcome.sharedMs.begin(), outcome.sharedMs.end());
        failed += outcome.failed;
        heard += outcome.heard;
    }
    out << QStringLiteral("workstations: %1 (%2 also on one shared chart), %3 s, a save every "
                          "%4 ms each\n")
               .arg(options.workstations)
               .arg(options.shared)
               .arg(options.seconds)
               .arg(kEveryMs);
    out << "saves: " << ms.size() - size_t(failed) << "\n";
    out << "lost days: " << LostDays(db, outcomes) << "\n";
    out << "failed saves: " << failed << "\n";
    out << "save p50: " << QString::number(Percentile(ms, 0.50), 'f', 1) << " ms\n";
    out << "save p99: " << QString::number(Percentile(ms, 0.99), 'f', 1) << " ms\n";
    // The shared chart's saves queue on its one row while its document grows.
    out << "shared chart save p50: " << QString::number(Percentile(sharedMs, 0.50), 'f', 1)
        << " ms\n";
    out << "shared chart save p99: " << QString::number(Percentile(sharedMs, 0.99), 'f', 1)
        << " ms\n";
    out << "shared chart size: " << SharedChartKiB(db, shared) << " KiB\n";
    out << "notices heard: " << heard << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    EnterProgramHome(home.path()); // the error log of failed saves
    ConnectionSettings server;
    if (!bench::ServerSettings(server)) {
        out << "workstations: skipped (KELVARO_TEST_PG_HOST is not set)\n";
        return 0;
    }
    const QStringList args = app.arguments();
    Options options;
    options.seconds = OptionValue(args, QStringLiteral("--seconds"), options.seconds);
    options.workstations =
        OptionValue(args, QStringLiteral("--workstations"), options.workstations);
    options.shared = std::min(options.workstations,
                              OptionValue(args, QStringLiteral("--shared"), options.shared));
    return Run(options);
}
