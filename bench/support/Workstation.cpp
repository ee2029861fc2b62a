/*
 * Runs simulated workstations, each with its own connection, DatabaseWatch and QTimer, and
 * afterwards checks that saved days still hold what was saved last. Start opens the connection,
 * records each ChartSaved notice's delay, and forwards the patient to Heard. It then calls
 * SaveNext first after firstMs and then every intervalMs until SaveNext returns false; Timed wraps
 * each save, recording its time, any failure and the value stored. RunWorkstations spreads the
 * workstations over at most 50 threads, each running an event loop for the given seconds so that
 * timers and watches fire. LostDays then rereads each saved chart.
 */
#include "support/Workstation.h"

#include "chart/_temperaturedata.h"
#include "db/Patients.h"
#include "support/Figures.h"

#include <QDateTime>
#include <QEventLoop>
#include <QThread>

namespace kelvaro::bench
{

namespace
{

constexpr int kMaxThreads = 50;

} // namespace

bool Workstation::Start(const ConnectionSettings& settings, int firstMs, int intervalMs)
{
    if (!db_.Open(settings, &outcome_.error))
        return false;
    // The watch is created only after the connection has opened successfully.
    watch_ = std::make_unique<DatabaseWatch>(db_);
    QObject::connect(watch_.get(), &DatabaseWatch::ChartSaved,
                     [this](const QString& patientId, const QString&, const QDateTime& when) {
                         // The delay is the wall clock now minus the time the notice carries.
                         outcome_.noticeMs.push_back(double(QDateTime::currentMSecsSinceEpoch() -
                                                            when.toMSecsSinceEpoch()));
                         Heard(patientId);
                     });
    watch_->Start();
    tick_.setInterval(intervalMs);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
        // The repeating timer stops once there is nothing left to save.
        if (!SaveNext())
            tick_.stop();
    });
    // Using &tick_ as the context runs the first save on the thread that owns the timer.
    // Repetition starts only if that first save happened.
    QTimer::singleShot(firstMs, &tick_, [this] {
        if (SaveNext())
            tick_.start();
    });
    return true;
}

ChartStoreResult Workstation::Timed(const QString& patientId, const QString& date,
                                    const QString& value,
                                    const std::function<ChartStoreResult()>& save)
{
    ChartStoreResult result;
    // The time is recorded even when the save fails.
    outcome_.ms.push_back(Ms([&] { result = save(); }));
    if (!result.stored) {
        // The post-increment keeps only the first failure's reason.
        if (outcome_.failed++ == 0)
            outcome_.error = result.reason;
    } else {
        // A later save of the same patient and day overwrites the earlier one, so only the last
        // value is checked.
        outcome_.saved[{patientId, date}] = value;
    }
    return result;
}

void RunWorkstations(int count, int seconds, const MakeWorkstation& make)
{
    const int threadCount = std::min(count, kMaxThreads);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The lambda captures count, seconds and make by reference; they stay valid because every
        // thread is waited on below.
        threads.emplace_back(QThread::create([&, t] {
            std::vector<std::unique_ptr<Workstation>> workstations;
            // Integer division splits the range evenly. For example, with 300 workstations over 50
            // threads, thread 0 makes numbers 0 to 5 and thread 1 makes 6 to 11.
            for (int w = t * count / threadCount; w < (t + 1) * count / threadCount; ++w)
                workstations.push_back(make(w));
            QEventLoop loop;
            QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
            // The workstations are destroyed on their own thread once this loop quits.
            loop.exec();
        }));
        threads.back()->start();
    }
    for (const auto& thread : threads)
        thread->wait();
}

int LostDays(Database& db, const std::vector<Outcome>& outcomes)
{
    // The cache loads each patient's chart only once, however many days were saved for that
    // patient.
    std::map<QString, TemperatureDataMap> charts;
    int lost = 0;
    for (const Outcome& outcome : outcomes) {
        for (const auto& [key, value] : outcome.saved) {
            const auto& [patientId, date] = key;
            if (!charts.count(patientId)) {
                _TemperatureData chart(&db);
                chart.PatientID = patientId;
                std::optional<PatientHeader> header;
                // The serial number is set only when the header reads and exists.
                if (ReadPatientBase(db, patientId, header) && header)
                    chart.SerialNumber = header->registration.SerialNumber;
                chart.LoadChart();
                charts[patientId] = chart.Days();
            }
            const TemperatureDataMap& days = charts[patientId];
            const auto day = days.find(date);
            // A day that is missing or holds a different value in the checked slot counts as lost.
            // Only the first lost day is printed.
            if (day == days.end() || day->second.YB[kCheckedSlot] != value) {
                if (lost++ == 0)
                    Out() << "first lost day: " << patientId << " " << date << " saved " << value
                          << ", found "
                          << (day == days.end() ? QStringLiteral("none")
                                                : day->second.YB[kCheckedSlot])
                          << Qt::endl;
            }
        }
    }
    return lost;
}

} // namespace kelvaro::bench
