// The render command as a shell user runs it: from a directory of their own.
#include "chart/PatientBaseInfo.h"
#include "chart/_temperaturedata.h"
#include "db/Database.h"
#include "render/PrintSpool.h"
#include "ward/WardService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <signal.h>

namespace kelvaro
{
namespace
{

class RenderCommand : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("out")));
        ASSERT_EQ(Kelvaro({"--home", "home", "init-db", "--demo"})->exitCode(), 0);
    }

    // Runs the program to its end in the work directory.
    std::unique_ptr<QProcess> Kelvaro(const QStringList& arguments)
    {
        auto process = Start(arguments);
        process->waitForFinished(120000);
        return process;
    }

    std::unique_ptr<QProcess> Start(const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(work.path());
        process->start(QCoreApplication::applicationDirPath() + QStringLiteral("/../kelvaro"),
                       arguments);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // The chart of the first demo patient as `change` leaves it.
    void ChangeChart(const std::function<void(_TemperatureData&)>& change)
    {
        Database db;
        ConnectionSettings file;
        file.file = work.filePath(QStringLiteral("home/QMDB.mdb"));
        ASSERT_TRUE(db.Open(file));
        _TemperatureData chart(&db);
        QString id;
        ASSERT_TRUE(FindContentIdBySerial(db, Serial, id));
        ASSERT_TRUE(WardService(db, QStringLiteral("nurse1")).OpenPatientChart(chart, id));
        change(chart);
        ASSERT_TRUE(chart.SaveChart());
    }
    static void Record(_TemperatureData& chart, const QDate& date)
    {
        const QString key = date.toString(QStringLiteral("yyyy-MM-dd"));
        chart.EditDays()[key].Date = key;
        chart.EditDays()[key].KB[0] = QStringLiteral("37.0");
    }

    // A day typed a century off after the stay of the first demo patient.
    void AddFarOffDay()
    {
        ChangeChart([](_TemperatureData& chart) { Record(chart, QDate(2100, 1, 1)); });
    }

    // The files in the output directory, and the output file there.
    QStringList OutFiles() const
    {
        return QDir(work.filePath(QStringLiteral("out"))).entryList(QDir::Files);
    }
    QString OutFile() const { return work.filePath(QStringLiteral("out/chart.pdf")); }

    const QString Serial = QStringLiteral("20240101");
    QTemporaryDir work;
};

// Thousands of pages take long: the command says how far it is on stderr, and
// Ctrl+C stops it with nothing written, no partial file left.
TEST_F(RenderCommand, InterruptedLongRunReportsProgressAndLeavesNoFile)
{
    AddFarOffDay();
    const auto run =
        Start({"--home", "home", "render", "--serial", Serial, "--all", "--out", OutFile()});
    QByteArray said;
    const QDeadlineTimer patience(60000);
    while (!said.contains("页") && !patience.hasExpired() && run->state() == QProcess::Running) {
        run->waitForReadyRead(200);
        said += run->readAllStandardError();
    }
    EXPECT_TRUE(said.contains("页")) << said.toStdString();
    ASSERT_EQ(run->state(), QProcess::Running);
    ::kill(pid_t(run->processId()), SIGINT);
    ASSERT_TRUE(run->waitForFinished(60000));
    said += run->readAllStandardError();
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(run->exitCode(), 0);
    EXPECT_TRUE(said.contains("已中断")) << said.toStdString();
    EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(' ').toStdString();
}

// First measured the day after the admission: the pages run from the
// admission week, so the record of day 8 is on page 2.
TEST_F(RenderCommand, AllPagesRunFromTheAdmissionWeekToTheLastRecord)
{
    ChangeChart([](_TemperatureData& chart) {
        const QDate admitted =
            QDate::fromString(chart.InHospitalDate, QStringLiteral("yyyy-MM-dd"));
        chart.EditDays().clear();
        Record(chart, admitted.addDays(1));
        Record(chart, admitted.addDays(7));
    });
    const auto run =
        Kelvaro({"--home", "home", "render", "--serial", Serial, "--all", "--out", "out/all.pdf"});
    EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    EXPECT_EQ(test::PrintSpool::Pages(work.filePath(QStringLiteral("out/all.pdf"))), 2);
}

} // namespace
} // namespace kelvaro
