// Prints the time to draw a chart page in which every slot and every row
// holds a value, and to write a year's chart (52 weeks) to PDF as printed.
// The drawing is also given against its own painting: the week's drawing is
// recorded once into a picture and replayed onto a bitmap of the page's size,
// which paints the same lines, shapes and texts without the drawing logic.
#include "chart/_temperaturedata.h"
#include "common/Scramble.h"
#include "render/DrawChartPage.h"
#include "render/WriteChartPdf.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace kelvaro;

namespace
{

constexpr int Days = 52 * 7;
constexpr int Rounds = 5;
constexpr int RunsPerRound = 40;

TemperatureData FullDay(const QDate& date, int n)
{
    TemperatureData day;
    day.Date = date.toString(QStringLiteral("yyyy-MM-dd"));
    for (int s = 0; s < SlotCount; ++s) {
        const int i = n * SlotCount + s;
        day.KB[s] = QString::number(365 + i % 9 * 2 / 10.0, 'f', 1);
        day.YB[s] = QString::number(36.0 + i % 13 * 0.2, 'f', 1);
        day.GB[s] = QString::number(37.0 + i % 7 * 0.3, 'f', 1);
        day.MB[s] = QString::number(70 + i % 11 * 3);
        day.XL[s] = QString::number(72 + i % 11 * 3);
        day.HX[s] = QString::number(16 + i % 6);
        day.WLJW[s] = QString::number(36.8 + i % 3 * 0.1, 'f', 1);
        day.Event[s] = QStringLiteral("转入");
        day.EventTime[s] = QStringLiteral("%1:15").arg((2 + 4 * s) % 24, 2, 10, QLatin1Char('0'));
        day.Memo[s] = QStringLiteral("不升");
        day.HXJ[s] = QStringLiteral("TRUE");
    }
    day.SHTS = QString::number(n + 1);
    day.XY1 = QStringLiteral("120/80");
    day.XY2 = QStringLiteral("130/85");
    day.TZ = QStringLiteral("65");
    day.DBCS = QStringLiteral("1/E");
    day.XBCS = QStringLiteral("6");
    day.RL = QStringLiteral("1500");
    day.CL = QStringLiteral("1300");
    day.GMYW = QStringLiteral("青霉素");
    return day;
}

void FillChart(_TemperatureData& chart)
{
    chart.PatientID = QStringLiteral("BENCH");
    chart.SerialNumber = QStringLiteral("2015001");
    chart.Name = QStringLiteral("张三");
    chart.Title = Scramble(QStringLiteral("示例医院体温单"));
    chart.InHospitalDate = QStringLiteral("2015-03-01");
    const QDate first(2015, 3, 1);
    for (int n = 0; n < Days; ++n) {
        TemperatureData day = FullDay(first.addDays(n), n);
        chart.EditDays().emplace(day.Date, day);
    }
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct PageFigures {
    double draw = 0, replay = 0;
};

// Drawing and replaying take turns in rounds, so that both meet the same
// moments of a busy machine.
PageFigures MeasurePage(const _TemperatureData& chart)
{
    QImage bitmap;
    DrawChartPage(bitmap, chart, 1, {}); // fonts and caches warm up
    QPicture picture;
    DrawChartPage(picture, chart, 1, {});
    QImage replayed(bitmap.size(), QImage::Format_RGB32);
    std::vector<double> draws, replays;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        for (int run = 0; run < RunsPerRound; ++run) {
            timer.start();
            DrawChartPage(bitmap, chart, 1, {});
            draws.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        for (int run = 0; run < RunsPerRound; ++run) {
            timer.start();
            QPainter painter(&replayed);
            painter.drawPicture(0, 0, picture);
            painter.end();
            replays.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    return {Median(draws), Median(replays)};
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    _TemperatureData chart(nullptr);
    FillChart(chart);
    QTextStream out(stdout);

    const PageFigures page = MeasurePage(chart);
    out << "page draw: " << QString::number(page.draw, 'f', 2) << " ms\n";
    out << "page replay: " << QString::number(page.replay, 'f', 2) << " ms\n";
    out << "page draw / replay: " << QString::number(page.draw / page.replay, 'f', 2) << "\n";
    out.flush();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    QElapsedTimer timer;
    timer.start();
    const bool written = WriteChartPdf(chart, chart.PageCount(), {2, 40, 10, true}, file);
    const qint64 elapsed = timer.elapsed();
    out << chart.PageCount() << "-page PDF: " << elapsed << " ms" << (written ? "" : " (failed)")
        << "\n";
    out << chart.PageCount()
        << "-page PDF size: " << QString::number(QFileInfo(file).size() / 1e6, 'f', 2) << " MB\n";
    return written ? 0 : 1;
}
