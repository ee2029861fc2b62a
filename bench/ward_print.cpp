// A 60-bed ward's week printed at once, as 打印病区体温单 and
// `kelvaro render --section` print it: the time to read the ward's charts and
// write them as one PDF of one page a patient, and the file's size (aims:
// under 3 s and 10 MB); then the same pages printed as one job on the CUPS
// printer KELVARO_TEST_PRINTER names (the test printer), when it is set.
// SQLite; each time the middle of five runs.
//
//   ward_print
#include "chart/WardPrintSet.h"
#include "render/WriteChartPdf.h"
#include "render/print/PrintChart.h"
#include "support/BenchDatabase.h"
#include "support/Figures.h"
#include "support/FullWard.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

using namespace kelvaro;
using namespace kelvaro::bench;

namespace
{

constexpr int kPatients = 60;
constexpr int kDays = 30;
constexpr int kRuns = 5;
const QString section = QStringLiteral("内科");
const QDate today = QDate::currentDate();

std::vector<ChartWeek> Pages(const WardPrintSet& set)
{
    std::vector<ChartWeek> pages;
    for (const WardPrintPage& page : set.pages)
        pages.push_back({page.chart.get(), page.week});
    return pages;
}

// Read and written, as the command does it.
bool WriteWard(Database& db, const QString& file)
{
    WardPrintSet set;
    return LoadWardPrintSet(db, section, today, WardPrintWho::InHospital, set) &&
           int(set.pages.size()) == kPatients &&
           WriteChartWeeksPdf(Pages(set), section, ChartPageSettings(), file);
}

bool PrintWard(Database& db, const QString& printer)
{
    WardPrintSet set;
    if (!LoadWardPrintSet(db, section, today, WardPrintWho::InHospital, set))
        return false;
    QPrinter device;
    if (!SelectChartPrinter(device, printer))
        return false;
    ChartPrintOutcome outcome;
    PrintChartWeeks(device, Pages(set), ChartPageSettings(), section, outcome);
    return outcome.failures.empty() && int(outcome.printed.size()) == kPatients;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BenchDatabase ward(Engine::SQLite);
    QTemporaryDir out;
    if (!out.isValid() || !ward.Create(QStringLiteral("ward_print")) ||
        !BuildFullWard(ward.db, section, kPatients, kDays, today)) {
        Out() << "cannot build the ward\n";
        return 1;
    }
    const QString file = out.filePath(QStringLiteral("ward.pdf"));
    std::vector<double> written;
    bool ok = true;
    for (int run = 0; run < kRuns && ok; ++run)
        written.push_back(Ms([&] { ok = WriteWard(ward.db, file) && ok; }));
    if (!ok) {
        Out() << "the ward's PDF was not written\n";
        return 1;
    }
    Figure("ward week 60 patients to PDF", Median(written), " ms");
    Figure("ward week PDF size", double(QFileInfo(file).size()) / (1024.0 * 1024.0), " MB");
    const QString printer = qEnvironmentVariable("KELVARO_TEST_PRINTER");
    if (printer.isEmpty())
        return 0;
    std::vector<double> printed;
    for (int run = 0; run < kRuns && ok; ++run)
        printed.push_back(Ms([&] { ok = PrintWard(ward.db, printer) && ok; }));
    if (!ok) {
        Out() << "the ward's week was not printed on " << printer << "\n";
        return 1;
    }
    Figure("ward week 60 patients printed as one job", Median(printed), " ms");
    return 0;
}
