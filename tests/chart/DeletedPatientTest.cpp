#include "ChartFixture.h"

#include "chart/ChartFile.h"
#include "chart/ChartRow.h"
#include "chart/DaySave.h"
#include "db/PatientLifecycle.h"
#include "model/ChartDocument.h"

#include <QFile>

#include <functional>

using namespace kelvaro;
using kelvaro::test::ChartTest;
using kelvaro::test::SampleDay;

namespace
{

using DeletedPatientTest = ChartTest;

const QString Deleted = QStringLiteral("此病人已被删除，不能保存!");

// The chart is open when another workstation deletes the patient (and his
// chart rows with him). Whatever then tries to write his chart fails, says
// why, writes nothing and leaves no patient open.
TEST_P(DeletedPatientTest, NothingOfADeletedPatientsChartIsWritten)
{
    const QString file = fresh.dir() + QStringLiteral("/chart.QDB");
    // A file the import accepts: the chart's own, written while he was there.
    const auto writeFile = [&file](const _TemperatureData& chart) {
        TemperatureDataMap days{{"2015-03-07", SampleDay("2015-03-07", {})}};
        QFile out(file);
        return out.open(QIODevice::WriteOnly) &&
               out.write(DocumentWriter(chart.PatientID, chart.SerialNumber, days)) > 0;
    };
    Database& db = fresh.db();
    const struct {
        const char* what;
        std::function<bool(_TemperatureData&, QString&)> action;
        const char* said; // to the user; the error log has it otherwise
    } cases[] = {
        {"a day saved",
         [&](_TemperatureData& chart, QString& reason) {
             const ChartStoreResult result =
                 SaveDay(db, chart, SampleDay("2015-03-08", {}, 0), chart.Operator);
             reason = result.reason;
             return result.stored || !result.patientGone;
         },
         "此病人已被删除，不能保存!"},
        {"the chart loaded", [](_TemperatureData& chart, QString&) { return chart.LoadChart(); },
         ""},
        {"the chart cleared", [](_TemperatureData& chart, QString&) { return chart.ClearChart(); },
         ""},
        {"the chart saved", [](_TemperatureData& chart, QString&) { return chart.SaveChart(); },
         ""},
        {"a file imported",
         [&](_TemperatureData& chart, QString& reason) {
             return ImportChartFile(db, chart, file, &reason);
         },
         "此病人已被删除，不能保存!"},
    };
    int serial = 200;
    for (const auto& [what, action, said] : cases) {
        SCOPED_TRACE(what);
        const QString id = Register(QStringLiteral("A%1").arg(serial++));
        auto chart = Open(db, id);
        ASSERT_TRUE(writeFile(*chart));
        Database other;
        ASSERT_TRUE(other.Open(fresh.settings()));
        ASSERT_TRUE(DeletePatient(other, id));

        QString reason;
        EXPECT_FALSE(action(*chart, reason));
        EXPECT_EQ(reason, QString::fromUtf8(said));
        EXPECT_TRUE(ChartRows(id).empty());
        EXPECT_TRUE(chart->PatientID.isEmpty());
        EXPECT_TRUE(chart->Days().empty());
    }
    EXPECT_EQ(LogLines().filter(Deleted).size(), 5);
}

INSTANTIATE_TEST_SUITE_P(Engines, DeletedPatientTest, kelvaro::test::AllEngines(),
                         kelvaro::test::EngineName);

} // namespace
