/*
 * PrintWard prints, previews or exports as PDF one section's charts for a chosen week, one page a
 * patient. The dialog gives the section, week and persons, and LoadWardPrintSet turns them into a
 * WardPrintSet. PagesOf gives each chart the same title and pairs it with its week. The audit
 * lambda adds one shared detail to each audit entry. RememberPrinted records each printed page
 * with its chart. Closing builds the final message, which also counts the patients left out.
 */
#include "app/PrintMenu.h"
#include "app/Session.h"

#include "chart/ContinuedPrint.h"
#include "chart/WardPrintSet.h"
#include "db/AuditLog.h"
#include "db/Sections.h"
#include "forms/U_WardPrint.h"
#include "model/ChartTitle.h"
#include "render/WriteChartPdf.h"
#include "render/print/PrintChart.h"
#include "render/print/PrintJob.h"
#include "ui/DialogRunner.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace kelvaro
{

namespace
{

// The closing message: how many were done ("%1" in `done`) and how many were left out.
QString Closing(const QString& done, const WardPrintSet& set)
{
    // Only a text holding "%1" gets the page count. For example, "PDF导出成功，共%1位病人!" with 12 pages
    // reads 12, while the empty-set text stays as it is.
    QString text = done.contains(QLatin1String("%1")) ? done.arg(set.pages.size()) : done;
    // With 3 left out, a second line reporting 3 patients is appended, even when no page was made.
    if (set.leftOut > 0)
        text += QStringLiteral("\n%1位病人的住院不在该周，未打印。").arg(set.leftOut);
    return text;
}

// The title is written into each chart of the set itself. The ChartWeek entries hold raw chart
// pointers, so the set must outlive the returned pages.
std::vector<ChartWeek> PagesOf(const WardPrintSet& set, const QString& title)
{
    std::vector<ChartWeek> pages;
    for (const WardPrintPage& page : set.pages) {
        page.chart->Title = title;
        pages.push_back({page.chart.get(), page.week});
    }
    return pages;
}

// Each sheet on paper is remembered with its chart, so that 续打 does not
// print it again.
void RememberPrinted(Database& db, const WardPrintSet& set, const QString& by)
{
    // Each page is recorded on its own, with its own chart and a single week.
    for (const WardPrintPage& page : set.pages)
        RecordPrintedPages(db, *page.chart, {page.week}, by);
}

} // namespace

void PrintMenu::PrintWard()
{
    QStringList sections;
    ReadSectionNames(session_.DBConnect, sections);
    // An administrator passes an empty section; any other user passes their own section.
    TF_WardPrint dialog(sections, session_.IsAdministrator() ? QString() : session_.UserSection,
                        QDate::currentDate(), parentWidget());
    const int action = RunModal(dialog);
    // Any other dialog result, such as a cancel, returns with nothing loaded.
    if (action != TF_WardPrint::Print && action != TF_WardPrint::Preview &&
        action != TF_WardPrint::ExportPdf)
        return;
    WardPrintSet set;
    QString error;
    if (!LoadWardPrintSet(session_.DBConnect, dialog.Section(), dialog.WeekOf(), dialog.Who(), set,
                          &error)) {
        MessageBox::Information(parentWidget(),
                                QStringLiteral("读取病区体温单失败，错误原因：") + error);
        return;
    }
    // An empty set still reports, through Closing, how many were left out.
    if (set.pages.empty()) {
        MessageBox::Information(parentWidget(),
                                Closing(QStringLiteral("该周没有可打印的体温单!"), set));
        return;
    }
    // Every chart gets the title made from the hospital name.
    const std::vector<ChartWeek> pages = PagesOf(set, ScrambledChartTitle(session_.HospitalName));
    const QString detail = WardPrintDetail(dialog.Section(), dialog.WeekOf(), int(pages.size()));
    const QString title = QStringLiteral("体温单-%1").arg(dialog.Section());
    // The lambda captures detail by reference and joins it to the place with "，", so every entry
    // of this run carries the same section, week and count.
    const auto audit = [&](const QString& operation, const QString& where) {
        AppendAuditOrLog(session_.DBConnect,
                         {session_.UserNumber, operation, detail + QStringLiteral("，") + where});
    };
    // The PDF branch needs no printer, so it runs before the printer check.
    if (action == TF_WardPrint::ExportPdf) {
        const QString file =
            ChooseFile(parentWidget(), {FileRequest::Mode::Save, QStringLiteral("PDF文件(*.pdf)"),
                                        QStringLiteral("pdf"), title});
        if (file.isEmpty())
            return;
        // A failed export shows the reason and writes no audit entry.
        if (!WriteChartWeeksPdf(pages, title, session_.PageSettings(true), file, &error)) {
            MessageBox::Information(parentWidget(),
                                    QStringLiteral("导出PDF出现错误，错误原因：") + error);
            return;
        }
        audit(audit::PdfExported, QStringLiteral("文件 ") + file);
        MessageBox::Information(parentWidget(),
                                Closing(QStringLiteral("PDF导出成功，共%1位病人!"), set));
        return;
    }
    // Without a printer object every action is refused. A printer that cannot be selected refuses
    // only a direct print; the preview goes on with the printer as it is.
    if (!session_.ChartPrinter ||
        (!SelectChartPrinter(*session_.ChartPrinter, session_.PrinterName) &&
         action == TF_WardPrint::Print)) {
        MessageBox::Information(parentWidget(), QStringLiteral("没有找到打印机，不能打印!"));
        return;
    }
    QPrinter& printer = *session_.ChartPrinter;
    if (action == TF_WardPrint::Preview) {
        UseWholeSheet(printer);
        QPrintPreviewDialog preview(&printer, parentWidget());
        preview.setObjectName(QStringLiteral("PrintPreview"));
        preview.setWindowTitle(QStringLiteral("打印预览"));
        // The lambda captures pages and the session by reference. That holds because the preview
        // is local and runs modally within this call.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* shown) {
            PaintChartWeeks(*shown, pages, session_.PageSettings(true));
        });
        // Only an accepted preview is audited and remembered; closing it otherwise records
        // nothing.
        if (RunModal(preview) == QDialog::Accepted) {
            audit(audit::ChartPrinted, QStringLiteral("打印预览，打印机 ") + printer.printerName());
            RememberPrinted(session_.DBConnect, set, session_.UserNumber);
        }
        return;
    }
    ChartPrintOutcome outcome;
    PrintChartWeeks(printer, pages, session_.PageSettings(true), title, outcome);
    // Any failure returns before the audit and the records, even when some pages did print, so 续打
    // would not skip them.
    if (!outcome.failures.empty()) {
        MessageBox::Information(parentWidget(), QStringLiteral("打印体温单出现错误，错误原因：") +
                                                    outcome.failures.front().reason);
        return;
    }
    audit(audit::ChartPrinted, QStringLiteral("打印机 ") + printer.printerName());
    RememberPrinted(session_.DBConnect, set, session_.UserNumber);
    MessageBox::Information(parentWidget(),
                            Closing(QStringLiteral("病区体温单已打印，共%1位病人!"), set));
}

} // namespace kelvaro
