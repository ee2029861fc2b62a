// The ward round of a 60-bed ward whose charts hold 30 days each: how long
// the round takes to open (every patient, his chart read and judged once, the
// grid's rows made), with the early warning score of each row and without
// ("预警评分方法" 不使用), and to save one slot of every patient as the dialog saves
// it, against 60 single day saves of the entry dialog measured in the same
// run. SQLite always; PostgreSQL too when the KELVARO_TEST_PG_* variables
// name a server. Each figure is the middle of five runs.
//
//   ward_round
#include "chart/DaySave.h"
#include "forms/WardRoundColumns.h"
#include "forms/WardRoundModel.h"
#include "support/BenchDatabase.h"
#include "support/Figures.h"
#include "support/FullWard.h"
#include "support/ServerSettings.h"

#include <QCoreApplication>

using namespace kelvaro;
using namespace kelvaro::bench;

namespace
{

constexpr int kPatients = 60;
constexpr int kDays = 30;
constexpr int kRuns = 5;
const QString section = QStringLiteral("内科");
const QDate today = QDate::currentDate();

// The round as the dialog opens it, on the 14 o'clock slot of today, scored
// by `method`.
bool Open(Database& db, WardRoundModel& model, const QString& method = QStringLiteral("MEWS"))
{
    WardRoundModel::Round round;
    round.day = today;
    round.slot = 3;
    round.parameters.WarningMethod = method;
    std::vector<RoundPatient> patients;
    if (!LoadWardRound(db, section, today, round.parameters, patients))
        return false;
    model.Load(round, std::move(patients));
    return model.rowCount() == kPatients;
}

// Every row typed and saved as the dialog saves it.
bool SaveRound(Database& db, WardRoundModel& model, const QString& value)
{
    const int temperature = RoundColumnOf(RoundColumn::Kind::Temperature);
    const std::vector<bool> shown(RoundColumns().size(), false);
    for (int row = 0; row < model.rowCount(); ++row) {
        model.setData(model.index(row, temperature), value, Qt::EditRole);
        std::optional<DayConflict> conflict;
        if (!SaveSeenDay(db, model.Patient(row).chart, model.DayToSave(row, shown), "nurse1",
                         model.Seen(row), conflict)
                 .stored)
            return false;
        model.Refill(row);
    }
    return true;
}

// The entry dialog's save of one day, for each patient in turn.
bool SaveSingleDays(Database& db, WardRoundModel& model, const QString& value)
{
    const QString key = today.toString(QStringLiteral("yyyy-MM-dd"));
    for (int row = 0; row < model.rowCount(); ++row) {
        _TemperatureData& chart = model.Patient(row).chart;
        TemperatureData day = chart.Days().at(key);
        day.YB[3] = value;
        std::optional<DayConflict> conflict;
        if (!SaveSeenDay(db, chart, day, "nurse1", MarkOf(chart.Days(), key), conflict).stored)
            return false;
    }
    return true;
}

bool Report(Engine engine)
{
    BenchDatabase ward(engine);
    if (!ward.Create(QStringLiteral("ward_round")) ||
        !BuildFullWard(ward.db, section, kPatients, kDays, today)) {
        Out() << EngineName(engine) << ": cannot build the ward\n";
        return false;
    }
    WardRoundModel model;
    std::vector<double> open, unscored, round, single;
    bool ok = true;
    for (int run = 0; run < kRuns && ok; ++run) {
        unscored.push_back(Ms([&] { ok = Open(ward.db, model, QStringLiteral("不使用")) && ok; }));
        open.push_back(Ms([&] { ok = Open(ward.db, model) && ok; }));
        round.push_back(
            Ms([&] { ok = SaveRound(ward.db, model, QStringLiteral("37.%1").arg(run)) && ok; }));
        single.push_back(Ms(
            [&] { ok = SaveSingleDays(ward.db, model, QStringLiteral("38.%1").arg(run)) && ok; }));
    }
    if (!ok) {
        Out() << EngineName(engine) << ": the round did not open or save\n";
        return false;
    }
    const QString name = engine == Engine::SQLite ? QString() : QStringLiteral(" (PostgreSQL)");
    Figure("ward round open 60 patients" + name, Median(open), " ms");
    Figure("ward round open 60 patients without scores" + name, Median(unscored), " ms");
    Figure("ward round open with / without scores" + name, Median(open) / Median(unscored));
    Figure("ward round save 60 patients" + name, Median(round), " ms");
    Figure("60 day saves" + name, Median(single), " ms");
    Figure("ward round save / 60 day saves" + name, Median(round) / Median(single));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    bool ok = Report(Engine::SQLite);
    ConnectionSettings server;
    if (ServerSettings(server))
        ok = Report(Engine::PostgreSQL) && ok;
    return ok ? 0 : 1;
}
