/*
 * Renders a patient's chart to a file: one week as a PNG image, or every week as a PDF. An
 * argument list naming --section goes to the ward command instead. ParseRequest checks the options
 * and the suffix that fits the choice. The chart is opened with a title built from the hospital
 * name. WritePage draws one page and writes it through WholeOutput. WriteAllPages writes the PDF
 * with configured offsets while a signal guard and a progress callback can stop it between pages.
 */
#include "cli/Commands.h"

#include "cli/CommandPatient.h"
#include "common/ConfigStore.h"
#include "common/ProgramHome.h"
#include "common/WholeOutput.h"
#include "db/SystemParameters.h"
#include "model/ChartTitle.h"
#include "render/DrawChartPage.h"
#include "render/WriteChartPdf.h"

#include <QElapsedTimer>
#include <QImageWriter>
#include <QTextStream>

#include <csignal>
#include <memory>
#include <optional>

namespace kelvaro
{

namespace
{

struct RenderRequest {
    QString serial;
    std::optional<int> week; // none: every week
    QString out;
};

int Fail(const QString& message)
{
    QTextStream(stderr) << "kelvaro: " << message << "\n";
    return 1;
}

std::optional<int> WeekNumber(const QString& text)
{
    bool ok = false;
    const int week = text.toInt(&ok);
    // For example, "0", "-2" and "abc" all give no week.
    return ok && week >= 1 ? std::optional<int>(week) : std::nullopt;
}

// "--serial SN (--week N | --all) --out FILE": a page to PNG, or all to PDF.
bool ParseRequest(const QStringList& args, RenderRequest& request, QString& error)
{
    bool all = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& name = args.at(i);
        // A second --all skips this branch and fails below, since it has no value slot.
        if (name == u"--all" && !all) {
            all = true;
            continue;
        }
        QString* value = name == u"--serial" ? &request.serial
                         : name == u"--out"  ? &request.out
                                             : nullptr;
        if (name == u"--week" && !request.week) {
            // The number is read from the next argument, which is skipped after a valid parse.
            request.week = i + 1 < args.size() ? WeekNumber(args.at(i + 1)) : std::nullopt;
            if (!request.week) {
                error = QStringLiteral("--week 须为1或更大的周次");
                return false;
            }
            ++i;
            continue;
        }
        // Fails for unknown names (value is null), repeated options (value already set), and a
        // missing or empty next argument.
        if (!value || !value->isEmpty() || i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
            error = QStringLiteral("无法识别或不完整的参数 %1").arg(name);
            return false;
        }
        *value = args.at(++i);
    }
    // all equal to has_value catches both cases at once: --all together with --week, or neither
    // given.
    if (request.serial.isEmpty() || request.out.isEmpty() || all == request.week.has_value()) {
        error = QStringLiteral("请给出 --serial SN、--week N 或 --all 之一，以及 --out FILE");
        return false;
    }
    // For example, "--all --out chart.PDF" passes, since case is ignored, but "--week 1 --out
    // chart.pdf" is rejected.
    const QString suffix = all ? QStringLiteral(".pdf") : QStringLiteral(".png");
    if (!request.out.endsWith(suffix, Qt::CaseInsensitive)) {
        error = QStringLiteral("输出文件名须以 %1 结尾").arg(suffix);
        return false;
    }
    return true;
}

int ConfigNumber(const QString& attribute)
{
    return ReadConfig(QStringLiteral("BaseConfig|Margin"), attribute).toInt();
}

int WritePage(const _TemperatureData& chart, int week, ChartPageSettings settings,
              const QString& file)
{
    // The single page is drawn without the print offsets.
    settings.OffsetPage = false;
    QImage bitmap;
    DrawChartPage(bitmap, chart, week, settings);
    // Written aside and renamed into place: all or nothing, with the system's reason.
    WholeOutput out(file);
    QString error;
    if (!out.Open(&error))
        return Fail(error);
    QImageWriter writer(&out.device(), "PNG");
    if (!writer.write(bitmap))
        return Fail(QStringLiteral("无法写入 %1：%2").arg(file, writer.errorString()));
    // Finish moves the finished file into place; on any earlier failure, nothing appears under the
    // target name.
    return out.Finish(&error) ? 0 : Fail(error);
}

constexpr qint64 ProgressEveryMs = 1000;

// volatile sig_atomic_t is the type a signal handler may portably write.
volatile std::sig_atomic_t interrupted = 0;

void StopWriting(int)
{
    interrupted = 1;
}

// While a PDF is written, Ctrl+C (or a polite kill) stops it between two pages,
// so that the unfinished file is removed instead of left behind.
class InterruptStopsWriting
{
public:
    InterruptStopsWriting()
    {
        // Reset so an interrupt from an earlier write does not stop this one.
        interrupted = 0;
        previousInt_ = std::signal(SIGINT, StopWriting);
        previousTerm_ = std::signal(SIGTERM, StopWriting);
    }
    ~InterruptStopsWriting()
    {
        // The previous handlers come back when the guard goes out of scope, so Ctrl+C acts as
        // before after the write.
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    InterruptStopsWriting(const InterruptStopsWriting&) = delete;
    InterruptStopsWriting& operator=(const InterruptStopsWriting&) = delete;

private:
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
};

// Tells the pages done on stderr once a second when the writing takes long;
// false once interrupted.
ChartPrintProgress ReportProgress(int pages)
{
    // Shared pointers let every copy of the callback share one clock and one last-report time.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto lastReport = std::make_shared<qint64>(0);
    return [pages, clock, lastReport](int done) {
        // lastReport starts at 0, so the first line appears only after one second. A write done
        // sooner prints no progress.
        if (clock->elapsed() - *lastReport >= ProgressEveryMs) {
            *lastReport = clock->elapsed();
            QTextStream(stderr) << "kelvaro: 已写入 " << done << "/" << pages << " 页\n";
        }
        // Returns false once SIGINT or SIGTERM has set interrupted.
        return interrupted == 0;
    };
}

int WriteAllPages(const _TemperatureData& chart, ChartPageSettings settings, const QString& file)
{
    bool datesOk = true;
    const int pages = chart.PageCount(&datesOk);
    if (!datesOk)
        return Fail(QStringLiteral("体温单中有一天的日期无效，未写入任何内容"));
    if (pages <= 0)
        return Fail(QStringLiteral("没有发现体温单数据，不能打印!"));
    settings.OffsetPage = true;
    settings.Offset = ConfigNumber(QStringLiteral("Offset"));
    settings.TitleOffset = ConfigNumber(QStringLiteral("TitleOffset"));
    QString error;
    // The guard lives to the end of the function, covering the whole WriteChartPdf call.
    const InterruptStopsWriting interruptible;
    if (WriteChartPdf(chart, 1, pages, settings, file, &error, ReportProgress(pages)))
        return 0;
    // Tells an interrupted write apart from a failed one.
    if (interrupted)
        return Fail(QStringLiteral("已中断，未写入 %1").arg(file));
    return Fail(QStringLiteral("无法写入 %1：%2").arg(file, error));
}

} // namespace

int RunRenderCommand(const QStringList& args)
{
    // --section anywhere in the arguments selects the ward command, which parses the whole list
    // itself.
    if (args.contains(QStringLiteral("--section")))
        return RunWardRenderCommand(args);
    RenderRequest request;
    QString error;
    if (!ParseRequest(args, request, error))
        return Fail(error);
    CommandPatient target;
    target.chart.Title = ScrambledChartTitle(InstalledHospitalName());
    if (!OpenCommandChart(request.serial, target, &error))
        return Fail(error);
    ChartPageSettings settings;
    settings.StartHour = ReadSystemParameters(target.db).StartHour;
    if (request.week)
        return WritePage(target.chart, *request.week, settings, request.out);
    return WriteAllPages(target.chart, settings, request.out);
}

} // namespace kelvaro
