#pragma once
// A simulated ward workstation: its own connection and its own watch on the
// others' saves, as the program has them, and saves made on a timer. What it
// did goes into its Outcome, which no other thread touches.
#include "chart/ChartRow.h"
#include "db/Database.h"
#include "db/DatabaseWatch.h"

#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kelvaro::bench
{

// The slot every save fills and the check of lost days reads: 14:00 with
// the chart's default start hour.
constexpr int kCheckedSlot = 3;

struct Outcome {
    // The last value saved for each day saved, by patient and date.
    std::map<std::pair<QString, QString>, QString> saved;
    std::vector<double> ms;       // of each save
    std::vector<double> sharedMs; // of the saves on a chart many save at once
    std::vector<double> noticeMs; // from a save's notice time to this watch taking it
    int failed = 0;
    QString error; // the first failure
};

class Workstation
{
public:
    Workstation(int number, Outcome& outcome) : number_(number), outcome_(outcome) {}
    virtual ~Workstation() = default;
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    // Connects and starts the watch; the first save comes after `firstMs`,
    // the next ones every `intervalMs` for as long as SaveNext has any.
    bool Start(const ConnectionSettings& settings, int firstMs, int intervalMs);

protected:
    // One save; false when there is none left to make.
    virtual bool SaveNext() = 0;
    // Another workstation saved the chart of `patientId`.
    virtual void Heard(const QString& patientId) { Q_UNUSED(patientId); }
    // Times `save` and keeps the value it stored for the day.
    ChartStoreResult Timed(const QString& patientId, const QString& date, const QString& value,
                           const std::function<ChartStoreResult()>& save);
    QString OperatorName() const { return QStringLiteral("ws%1").arg(number_); }

    Database db_;
    int number_;
    Outcome& outcome_;

private:
    std::unique_ptr<DatabaseWatch> watch_;
    QTimer tick_;
};

// Runs `count` workstations for `seconds`: made and started by `make` on
// threads of their own, up to 50; beyond that a thread's event loop serves
// several neighbours (0 to 5 on the first of 300).
using MakeWorkstation = std::function<std::unique_ptr<Workstation>(int number)>;
void RunWorkstations(int count, int seconds, const MakeWorkstation& make);

// Days a workstation saved that do not hold what it saved last.
int LostDays(Database& db, const std::vector<Outcome>& outcomes);

} // namespace kelvaro::bench
