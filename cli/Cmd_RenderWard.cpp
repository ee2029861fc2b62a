/*
 * Renders, as one PDF, the week page of every in-hospital patient of a section for the week
 * holding a given date. ParseWardRequest checks the three required options, the date and the .pdf
 * suffix before opening the database and confirming the section. WriteWard loads the ward print
 * set and gives each chart the hospital title. It then writes all pages in one file. On success an
 * audit entry is added, and stdout tells how many patients were written and how many were left
 * out.
 */
#include "cli/Commands.h"

#include "chart/WardPrintSet.h"
#include "cli/CommandAudit.h"
#include "cli/CommandOptions.h"
#include "common/ProgramHome.h"
#include "common/ReportError.h"
#include "db/AuditLog.h"
#include "db/HomeDatabase.h"
#include "db/Sections.h"
#include "db/SystemParameters.h"
#include "model/ChartTitle.h"
#include "render/WriteChartPdf.h"

#include <QTextStream>

namespace kelvaro
{

namespace
{

struct WardRequest {
    QString section;
    QDate weekOf;
    QString out;
};

bool ParseWardRequest(Database& db, const QStringList& args, WardRequest& request, QString* error)
{
    std::map<QString, QString> values;
    QString problem;
    // All three options are required.
    if (!ParseOptions(
            args,
            {QStringLiteral("--section"), QStringLiteral("--week-of"), QStringLiteral("--out")},
            values, problem))
        return ReportError(problem, error);
    request.section = values[QStringLiteral("--section")];
    request.out = values[QStringLiteral("--out")];
    request.weekOf =
        QDate::fromString(values[QStringLiteral("--week-of")], QStringLiteral("yyyy-MM-dd"));
    // For example, "2024-2-1" fails, since the format needs two-digit month and day.
    if (!request.weekOf.isValid())
        return ReportError(QStringLiteral("--week-of 须为 yyyy-MM-dd 格式的日期，而不是 %1")
                               .arg(values[QStringLiteral("--week-of")]),
                           error);
    if (!request.out.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return ReportError(QStringLiteral("输出文件须以 .pdf 结尾"), error);
    // The database opens only once the options are valid.
    if (!OpenHomeDatabase(db, &problem))
        return ReportError(QStringLiteral("连接数据库失败：") + problem, error);
    bool known = false;
    if (!SectionNameTaken(db, request.section, known, error))
        return false;
    // Either the section exists, or the error is reported and false returned.
    return known || ReportError(QStringLiteral("没有名为 %1 的科室").arg(request.section), error);
}

bool WriteWard(Database& db, const WardRequest& request, int& patients, int& leftOut,
               QString* error)
{
    WardPrintSet set;
    if (!LoadWardPrintSet(db, request.section, request.weekOf, WardPrintWho::InHospital, set,
                          error))
        return false;
    // Counts reported back even if the set turns out empty, though the caller only prints them on
    // success.
    leftOut = set.leftOut;
    patients = int(set.pages.size());
    // An empty set is an error, so no empty PDF is written.
    if (set.pages.empty())
        return ReportError(QStringLiteral("%1 在 %2 所在的一周没有可打印的体温单")
                               .arg(request.section, request.weekOf.toString(Qt::ISODate)),
                           error);
    const QString title = ScrambledChartTitle(InstalledHospitalName());
    std::vector<ChartWeek> pages;
    for (const WardPrintPage& page : set.pages) {
        // The chart is reached through a pointer, so the title can be set although the page itself
        // is const.
        page.chart->Title = title;
        // The set owns the charts and lives until WriteWard returns, beyond the PDF write that
        // reads these pointers.
        pages.push_back({page.chart.get(), page.week});
    }
    ChartPageSettings settings;
    // No margin offsets are set here, unlike the single-patient PDF.
    settings.StartHour = ReadSystemParameters(db).StartHour;
    return WriteChartWeeksPdf(
        pages,
        QStringLiteral("体温单 %1 %2").arg(request.section, request.weekOf.toString(Qt::ISODate)),
        settings, request.out, error);
}

} // namespace

// "--section NAME --week-of yyyy-MM-dd --out FILE.pdf": the page of the week
// of every patient in hospital in the section, in bed order, as one PDF.
int RunWardRenderCommand(const QStringList& args)
{
    Database db;
    WardRequest request;
    QString error;
    int patients = 0, leftOut = 0;
    if (!ParseWardRequest(db, args, request, &error) ||
        !WriteWard(db, request, patients, leftOut, &error))
        return CommandFailed(error);
    // The audit entry is added only after the PDF was written.
    AppendAuditOrLog(db, {CommandLineUser(), audit::PdfExported,
                          WardPrintDetail(request.section, request.weekOf, patients)});
    QTextStream(stdout) << QStringLiteral("已写入%1位病人的体温单").arg(patients)
                        << (leftOut > 0
                                ? QStringLiteral("，%1位病人的住院不在该周，未打印").arg(leftOut)
                                : QString())
                        << "\n";
    return 0;
}

} // namespace kelvaro
