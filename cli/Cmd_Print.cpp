/*
 * Prints a patient's chart on a CUPS printer: one week, every week, or the weeks not yet printed.
 * ParseRequest checks the options, and OpenCommandChart loads the chart into CommandPatient.
 * WeeksOf turns the choice into week numbers, reading the printed-page record for --continue.
 * Print writes those weeks as one PDF in a temporary directory and sends it to the chosen printer.
 * After a print, an audit entry is added and the weeks are recorded as printed, so a later
 * --continue skips them. --dry-run only lists the weeks.
 */
#include "cli/Commands.h"

#include "chart/ContinuedPrint.h"
#include "cli/CommandAudit.h"
#include "cli/CommandOptions.h"
#include "cli/CommandPatient.h"
#include "cli/CupsPrinters.h"
#include "common/ConfigStore.h"
#include "common/ProgramHome.h"
#include "common/ReportError.h"
#include "db/AuditLog.h"
#include "db/SystemParameters.h"
#include "model/ChartTitle.h"
#include "render/WriteChartPdf.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace kelvaro
{

namespace
{

enum class Pages { Week, All, Continue };

struct PrintRequest {
    QString serial;
    // Empty until one of --week, --all or --continue is seen; ParseRequest fails if it stays
    // empty.
    std::optional<Pages> pages;
    // Read only when pages is Pages::Week.
    int week = 0;
    QString printer;
    bool dryRun = false;
};

// Sets the one choice of pages; a second one is an error.
bool Choose(PrintRequest& request, Pages pages, QString& error)
{
    if (request.pages) {
        error = QStringLiteral("须给出 --week N、--all 或 --continue 之一");
        return false;
    }
    request.pages = pages;
    return true;
}

// "--serial SN (--week N | --all | --continue) [--printer NAME] [--dry-run]".
bool ParseRequest(const QStringList& args, PrintRequest& request, QString& error)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& name = args.at(i);
        // An empty next argument does not count as a value, so "--serial ''" is reported as
        // missing.
        const bool hasValue = i + 1 < args.size() && !args.at(i + 1).isEmpty();
        if (name == u"--all" || name == u"--continue") {
            if (!Choose(request, name == u"--all" ? Pages::All : Pages::Continue, error))
                return false;
        } else if (name == u"--dry-run" && !request.dryRun) {
            request.dryRun = true;
        } else if (name == u"--week" && hasValue) {
            bool ok = false;
            request.week = args.at(++i).toInt(&ok);
            // For example, "--week 0" and "--week two" are both rejected.
            if (!ok || request.week < 1) {
                error = QStringLiteral("--week 须为1或更大的周数");
                return false;
            }
            // Checked after the number, so "--all --week 2" fails as a second page choice.
            if (!Choose(request, Pages::Week, error))
                return false;
        } else if ((name == u"--serial" && request.serial.isEmpty()) ||
                   (name == u"--printer" && request.printer.isEmpty())) {
            if (!hasValue) {
                error = QStringLiteral("%1 缺少取值").arg(name);
                return false;
            }
            (name == u"--serial" ? request.serial : request.printer) = args.at(++i);
        } else {
            error = QStringLiteral("无法识别或不完整的参数 %1").arg(name);
            return false;
        }
    }
    if (request.serial.isEmpty() || !request.pages) {
        error = QStringLiteral("须给出 --serial SN 以及 --week N、--all 或 --continue 之一");
        return false;
    }
    return true;
}

// The weeks to print; a changed page that 续打 would offer again is named on
// stderr and left, as the window's question is answered by default.
bool WeeksOf(CommandPatient& target, const PrintRequest& request, std::vector<int>& weeks,
             QString* error)
{
    bool datesOk = true;
    // PageCount clears datesOk when a chart day is not a date.
    const int count = target.chart.PageCount(&datesOk);
    if (!datesOk)
        return ReportError(QStringLiteral("体温单数据中有不是日期的记录，不能打印!"), error);
    if (count <= 0)
        return ReportError(QStringLiteral("没有发现体温单数据，不能打印!"), error);
    weeks.clear();
    if (*request.pages == Pages::Week) {
        // For example, with 3 pages, --week 4 is rejected; --week 3 prints the last page.
        if (request.week > count)
            return ReportError(
                QStringLiteral("体温单只有%1周，没有第%2周").arg(count).arg(request.week), error);
        weeks.push_back(request.week);
        return true;
    }
    if (*request.pages == Pages::All) {
        for (int week = 1; week <= count; ++week)
            weeks.push_back(week);
        return true;
    }
    // For --continue, the record of printed pages decides which weeks are unprinted and whether
    // one printed page has changed.
    std::map<int, PrintedPage> printed;
    if (!ReadPrintedPages(target.db, target.patientId, printed, error))
        return false;
    const ContinuedPages pages = PagesToContinue(target.chart, printed);
    weeks = pages.unprinted;
    // The changed page is not added to weeks; it is only named on stderr with the --week option
    // that reprints it.
    if (pages.changed)
        QTextStream(stderr)
            << "kelvaro: " << ReprintQuestion(*pages.changed)
            << QStringLiteral(" 未重新打印；要重新打印请用 --week %1").arg(*pages.changed) << "\n";
    return true;
}

// The printer named, else the system's default, else the first installed.
bool ChoosePrinter(const QString& named, QString& printer, QString* error)
{
    const QStringList installed = InstalledPrinters();
    if (installed.isEmpty())
        return ReportError(QStringLiteral("没有找到打印机，不能打印!"), error);
    if (!named.isEmpty()) {
        printer = named;
        // printer is set even when the name is not installed, but the false return stops the
        // caller.
        return installed.contains(named) ||
               ReportError(QStringLiteral("没有名为 %1 的打印机").arg(named), error);
    }
    printer = DefaultPrinter();
    // The default is used only when it is among the installed printers, otherwise the first one
    // is.
    if (!installed.contains(printer))
        printer = installed.front();
    return true;
}

int ConfigNumber(const QString& attribute)
{
    // A missing or non-numeric setting gives 0.
    return ReadConfig(QStringLiteral("BaseConfig|Margin"), attribute).toInt();
}

// As the window prints: with the configured offsets, one job.
bool Print(CommandPatient& target, const std::vector<int>& weeks, const QString& printer,
           QString* error)
{
    ChartPageSettings settings;
    settings.StartHour = ReadSystemParameters(target.db).StartHour;
    // The PDF is offset by the configured margins, unlike the PNG page in the render command.
    settings.OffsetPage = true;
    settings.Offset = ConfigNumber(QStringLiteral("Offset"));
    settings.TitleOffset = ConfigNumber(QStringLiteral("TitleOffset"));
    std::vector<ChartWeek> pages;
    for (int week : weeks)
        pages.push_back({&target.chart, week});
    const QString title = QStringLiteral("体温单-%1").arg(target.chart.SerialNumber);
    // The temporary directory and its PDF are removed when Print returns.
    QTemporaryDir spool;
    const QString file = spool.filePath(QStringLiteral("chart.pdf"));
    return spool.isValid() && WriteChartWeeksPdf(pages, title, settings, file, error) &&
           PrintPdfFile(printer, file, title, error);
}

} // namespace

int RunPrintCommand(const QStringList& args)
{
    PrintRequest request;
    QString error;
    if (!ParseRequest(args, request, error))
        return CommandFailed(error);
    CommandPatient target;
    // The title is set before the chart is opened, and the pages drawn from it carry it.
    target.chart.Title = ScrambledChartTitle(InstalledHospitalName());
    std::vector<int> weeks;
    if (!OpenCommandChart(request.serial, target, &error) ||
        !WeeksOf(target, request, weeks, &error))
        return CommandFailed(error);
    QTextStream out(stdout);
    // Dry run lists the weeks one per line, without choosing a printer or recording anything; an
    // empty --continue list prints nothing.
    if (request.dryRun) {
        for (int week : weeks)
            out << week << "\n";
        return 0;
    }
    if (weeks.empty()) {
        out << QStringLiteral("所有页都已打印，没有需要续打的页!") << "\n";
        return 0;
    }
    QString printer;
    if (!ChoosePrinter(request.printer, printer, &error) || !Print(target, weeks, printer, &error))
        return CommandFailed(error);
    // Recorded only after a successful print, so failed jobs remain unprinted for --continue.
    AppendAuditOrLog(target.db, {CommandLineUser(), audit::ChartPrinted,
                                 PrintedWeeksText(weeks) + QStringLiteral("，打印机 ") + printer,
                                 target.patientId, target.chart.SerialNumber});
    RecordPrintedPages(target.db, target.chart, weeks, CommandLineUser());
    out << QStringLiteral("已送打印机 %1：%2").arg(printer, PrintedWeeksText(weeks)) << "\n";
    return 0;
}

} // namespace kelvaro
