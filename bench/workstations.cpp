// Many workstations on one PostgreSQL server (support/Workstation.h), under
// one of two loads, for --seconds (60):
//
// --flood (the default): --workstations (50) each save a day of one of their
// own three patients every --interval ms (100), as the entry dialog saves a
// day, and the first --shared (10) also a day of their own on one chart they
// all share.
//
// --hospital: a hospital's patients in hospital, some 2,000 in 50 sections
// (support/Hospital.h), and --workstations (300), six to a section. Every
// section enters its 14:00 round within the run, the sections' rounds spread
// over it: a section's workstations share its patients, and each opens the
// chart of its next one and saves today's 14:00 temperature every --interval
// ms (1000), as the entry dialog saves the day the nurse saw. Each keeps the
// chart of its first patient on view and loads it again when another
// workstation saved it, as the window does.
//
// Prints the saves' times and the notices' (from a save's notice time, taken
// as it writes, to another workstation's watch taking it; one machine, one
// clock). At the end every chart is read back: each day a workstation
// believes it saved last must hold what it saved. Needs the server named by
// KELVARO_TEST_PG_*.
//
//   workstations [--flood | --hospital] [--seconds N] [--workstations N]
//                [--shared N] [--interval MS]
#include "chart/DaySave.h"
#include "chart/_temperaturedata.h"
#include "common/ProgramHome.h"
#include "db/Charts.h"
#include "db/Dialect.h"
#include "db/Patients.h"
#include "model/ChartDocument.h"
#include "support/BenchDatabase.h"
#include "support/Figures.h"
#include "support/Hospital.h"
#include "support/ServerSettings.h"
#include "support/Workstation.h"
#include "ward/WardService.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>

using namespace kelvaro;
using namespace kelvaro::bench;

namespace
{

constexpr int kOwnPatients = 3;
constexpr int kOwnDays = 14;         // the days of an own chart saved in turn
constexpr int kSharedDays = 7;       // the days of the shared chart each workstation saves in turn
constexpr int kLastNoticesMs = 3000; // after the last round, for its notices to arrive
const QDate admission(2015, 1, 1);

struct Options {
    bool hospital = false;
    int seconds = 60;
    int workstations = 50;
    int shared = 10;
    int interval = 100;
};

struct Patient {
    QString id;
    QString serial;
};

QString DateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

TemperatureData Day(const QDate& date, const QString& value)
{
    TemperatureData day;
    day.Date = DateText(date);
    for (int slot = 0; slot < SlotCount; ++slot) {
        day.YB[slot] = value;
        day.MB[slot] = QStringLiteral("80");
        day.EventTime[slot] = day.EventTime2[slot] = QStringLiteral("%1:00").arg(slot * 4 + 2);
        day.HXJ[slot] = QStringLiteral("FALSE");
    }
    return day;
}

// Saves days of its own patients and, when given, of the chart many share.
class FloodWorkstation : public Workstation
{
public:
    FloodWorkstation(int number, std::vector<Patient> own, const Patient* shared, Outcome& outcome)
        : Workstation(number, outcome), own_(std::move(own)), shared_(shared)
    {
    }

private:
    bool SaveNext() override
    {
        const Patient& patient = own_[size_t(round_ % kOwnPatients)];
        Save(patient, admission.addDays(round_ / kOwnPatients % kOwnDays));
        if (shared_) {
            Save(*shared_, admission.addDays(number_ * kSharedDays + round_ % kSharedDays));
            outcome_.sharedMs.push_back(outcome_.ms.back());
        }
        ++round_;
        return true;
    }

    void Save(const Patient& patient, const QDate& date)
    {
        _TemperatureData chart(&db_);
        chart.PatientID = patient.id;
        chart.SerialNumber = patient.serial;
        chart.Operator = OperatorName();
        const QString value = QStringLiteral("%1.%2").arg(number_).arg(round_);
        Timed(patient.id, DateText(date), value,
              [&] { return SaveDay(db_, chart, Day(date, value), chart.Operator); });
    }

    std::vector<Patient> own_;
    const Patient* shared_;
    int round_ = 0;
};

// One nurse's part of her section's 14:00 round, and a chart on view.
class RoundWorkstation : public Workstation
{
public:
    RoundWorkstation(int number, QStringList share, Outcome& outcome)
        : Workstation(number, outcome), share_(std::move(share)), view_(&db_)
    {
        view_.Operator = OperatorName();
    }

    void View()
    {
        if (!share_.isEmpty())
            WardService(db_, OperatorName()).OpenPatientChart(view_, share_.front());
    }

private:
    bool SaveNext() override
    {
        if (next_ >= share_.size())
            return false;
        const QString& patientId = share_.at(next_++);
        const QString today = DateText(QDate::currentDate());
        _TemperatureData chart(&db_);
        QString error;
        if (!WardService(db_, OperatorName()).OpenPatientChart(chart, patientId, &error)) {
            if (outcome_.failed++ == 0)
                outcome_.error = error;
            return next_ < share_.size();
        }
        const auto stored = chart.Days().find(today);
        TemperatureData day = stored != chart.Days().end() ? stored->second : TemperatureData();
        day.Date = today;
        const QString value = QStringLiteral("%1.%2").arg(number_).arg(next_);
        day.YB[kCheckedSlot] = value;
        const DayMark seen = MarkOf(chart.Days(), today);
        std::optional<DayConflict> conflict;
        Timed(patientId, today, value,
              [&] { return SaveSeenDay(db_, chart, day, chart.Operator, seen, conflict); });
        return next_ < share_.size();
    }

    void Heard(const QString& patientId) override
    {
        if (patientId == view_.PatientID)
            view_.LoadChart();
    }

    QStringList share_;
    qsizetype next_ = 0;
    _TemperatureData view_;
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

qint64 ChartKiB(Database& db, const Patient& patient)
{
    std::optional<QByteArray> document;
    return ReadChartDocument(db, patient.id, document) && document ? document->size() / 1024 : 0;
}

void Report(Database& db, const std::vector<Outcome>& outcomes)
{
    std::vector<double> ms, noticeMs;
    int failed = 0;
    for (const Outcome& outcome : outcomes) {
        if (!outcome.error.isEmpty())
            Out() << "a workstation failed: " << outcome.error << Qt::endl;
        ms.insert(ms.end(), outcome.ms.begin(), outcome.ms.end());
        noticeMs.insert(noticeMs.end(), outcome.noticeMs.begin(), outcome.noticeMs.end());
        failed += outcome.failed;
    }
    Out() << "saves: " << ms.size() - size_t(failed) << Qt::endl;
    Out() << "lost days: " << LostDays(db, outcomes) << Qt::endl;
    Out() << "failed saves: " << failed << Qt::endl;
    Figure(QStringLiteral("save p50"), Percentile(ms, 0.50), " ms");
    Figure(QStringLiteral("save p99"), Percentile(ms, 0.99), " ms");
    Figure(QStringLiteral("notice p50"), Percentile(noticeMs, 0.50), " ms");
    Figure(QStringLiteral("notice p99"), Percentile(noticeMs, 0.99), " ms");
    Out() << "notices heard: " << noticeMs.size() << Qt::endl;
}

int RunFlood(const Options& options, BenchDatabase& bench)
{
    QString error;
    const Patient shared{QStringLiteral("SHARED"), QStringLiteral("900000")};
    std::vector<std::vector<Patient>> own(size_t(options.workstations));
    bool registered = Register(bench.db, shared, error);
    for (int w = 0; w < options.workstations && registered; ++w) {
        for (int p = 0; p < kOwnPatients && registered; ++p) {
            const QString serial = QString::number(100000 + w * kOwnPatients + p);
            own[size_t(w)].push_back({QStringLiteral("WS") + serial, serial});
            registered = Register(bench.db, own[size_t(w)].back(), error);
        }
    }
    if (!registered) {
        Out() << "cannot register the patients: " << error << Qt::endl;
        return 1;
    }
    std::vector<Outcome> outcomes(size_t(options.workstations));
    RunWorkstations(options.workstations, options.seconds, [&](int w) {
        auto workstation = std::make_unique<FloodWorkstation>(
            w, own[size_t(w)], w < options.shared ? &shared : nullptr, outcomes[size_t(w)]);
        workstation->Start(bench.settings(), options.interval, options.interval);
        return workstation;
    });
    Out() << QStringLiteral("workstations: %1 (%2 also on one shared chart), %3 s, a save every "
                            "%4 ms each")
                 .arg(options.workstations)
                 .arg(options.shared)
                 .arg(options.seconds)
                 .arg(options.interval)
          << Qt::endl;
    Report(bench.db, outcomes);
    std::vector<double> sharedMs;
    for (const Outcome& outcome : outcomes)
        sharedMs.insert(sharedMs.end(), outcome.sharedMs.begin(), outcome.sharedMs.end());
    // The shared chart's saves queue on its one row while its document grows.
    Figure(QStringLiteral("shared chart save p50"), Percentile(sharedMs, 0.50), " ms");
    Figure(QStringLiteral("shared chart save p99"), Percentile(sharedMs, 0.99), " ms");
    Out() << "shared chart size: " << ChartKiB(bench.db, shared) << " KiB" << Qt::endl;
    return 0;
}

// When each section's round begins: spread over the run, the last ending
// before the run does.
int RoundStartMs(const Options& options, int section, qsizetype longestShare)
{
    const qsizetype roundMs = longestShare * options.interval;
    const qsizetype spread = options.seconds * 1000 - roundMs - kLastNoticesMs;
    return int(std::max<qsizetype>(0, spread) * section / kHospitalSections);
}

int RunHospital(const Options& options, BenchDatabase& bench)
{
    std::vector<InPatient> patients;
    if (!BuildUsualHospital(bench.db, patients))
        return 1;
    const std::vector<QStringList> shares = RoundShares(patients, options.workstations);
    qsizetype longest = 0;
    for (const QStringList& share : shares)
        longest = std::max(longest, share.size());
    std::vector<Outcome> outcomes(size_t(options.workstations));
    RunWorkstations(options.workstations, options.seconds, [&](int w) {
        auto workstation =
            std::make_unique<RoundWorkstation>(w, shares[size_t(w)], outcomes[size_t(w)]);
        const int first = RoundStartMs(options, w % kHospitalSections, longest);
        if (workstation->Start(bench.settings(), first, options.interval))
            workstation->View();
        return workstation;
    });
    Out() << QStringLiteral("workstations: %1 in %2 sections, %3 patients in hospital, %4 s; "
                            "each section's 14:00 round within it, a save every %5 ms")
                 .arg(options.workstations)
                 .arg(kHospitalSections)
                 .arg(patients.size())
                 .arg(options.seconds)
                 .arg(options.interval)
          << Qt::endl;
    Report(bench.db, outcomes);
    return 0;
}

Options ReadOptions(const QStringList& args)
{
    Options options;
    if (args.contains(QStringLiteral("--hospital"))) {
        options.hospital = true;
        options.workstations = 300;
        options.shared = 0;
        options.interval = 1000;
    }
    options.seconds = OptionValue(args, QStringLiteral("--seconds"), options.seconds);
    options.workstations =
        OptionValue(args, QStringLiteral("--workstations"), options.workstations);
    options.shared = std::min(options.workstations,
                              OptionValue(args, QStringLiteral("--shared"), options.shared));
    options.interval =
        std::max(1, OptionValue(args, QStringLiteral("--interval"), options.interval));
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    EnterProgramHome(home.path()); // the error log of failed saves
    ConnectionSettings server;
    if (!ServerSettings(server)) {
        Out() << "workstations: skipped (KELVARO_TEST_PG_HOST is not set)" << Qt::endl;
        return 0;
    }
    const Options options = ReadOptions(app.arguments());
    BenchDatabase bench(Engine::PostgreSQL);
    if (!bench.Create(QStringLiteral("workstations")))
        return 1;
    // libxml2 is made ready once, before the threads use it.
    DocumentWriter(QStringLiteral("P"), QStringLiteral("S"), {});
    return options.hospital ? RunHospital(options, bench) : RunFlood(options, bench);
}
