/*
 * Builds the chart page's print menu: current page, all pages, continued printing, preview, PDF of
 * the current or all pages, and the ward chart. Each printing path checks the printer and the open
 * chart, draws through PrintChartPages or PaintChartPages, then TakePrinted writes the printed
 * weeks to the audit and records them as printed; a PDF export goes only to the audit. The
 * shownWeek_ callback supplies the week the page is showing, read when an action runs.
 */
#include "app/PrintMenu.h"
#include "app/Session.h"
#include "ui/MainControls.h"

#include "app/ChartPagesAudit.h"
#include "chart/ContinuedPrint.h"
#include "db/AuditLog.h"

#include "render/WriteChartPdf.h"
#include "render/print/PrintChart.h"
#include "render/print/PrintJob.h"
#include "ui/DialogRunner.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QProgressDialog>

#include <utility>

namespace kelvaro
{

using namespace main_controls;

namespace
{

const QString NoPrinter = QStringLiteral("没有找到打印机，不能打印!");
const QString NoChartData = QStringLiteral("没有发现体温单数据，不能打印!");
const QString BadChartDate = QStringLiteral("体温单数据中有不是日期的记录，不能打印!");
const QString NoPdfData = QStringLiteral("没有发现体温单数据，不能导出PDF!");

// The pages of the chart, from the admission week to the last recorded
// day's; 0 with `problem` set when there are none or a day is not a date.
int ChartPages(const _TemperatureData& chart, const QString& none, QString& problem)
{
    bool datesOk = true;
    // A page count of 3 with good dates returns 3 and leaves `problem` empty; 0 sets `problem` to
    // `none`; a day that is not a date sets BadChartDate and returns 0 whatever the count.
    const int weeks = chart.PageCount(&datesOk);
    if (!datesOk)
        problem = BadChartDate;
    else if (weeks <= 0)
        problem = none;
    return datesOk ? weeks : 0;
}

// The weeks of the open chart; 0 after a message that says why there is no
// page to draw.
int WeeksToDraw(QWidget* window, const _TemperatureData* chart)
{
    QString problem;
    // With no chart `problem` stays empty, so the message falls back to NoChartData.
    const int weeks = chart ? ChartPages(*chart, NoChartData, problem) : 0;
    if (weeks <= 0)
        MessageBox::Information(window, problem.isEmpty() ? NoChartData : problem);
    return weeks;
}

QString JobTitle(const _TemperatureData& chart)
{
    return QStringLiteral("体温单-%1").arg(chart.SerialNumber);
}

// Where printed pages went, as the audit reads it.
QString OnPrinter(const QPrinter& printer)
{
    return QStringLiteral("打印机 ") + printer.printerName();
}

// A long run of pages shows how far it is, and 取消 stops it.
ChartPrintProgress ShownIn(QProgressDialog& progress)
{
    progress.setWindowModality(Qt::WindowModal);
    // The callback holds a reference to `progress` and must not outlive it; each call sets the
    // pages done and returns false once 取消 was pressed, telling the run to stop.
    return [&progress](int pagesDone) {
        progress.setValue(pagesDone);
        return !progress.wasCanceled();
    };
}

} // namespace

PrintMenu::PrintMenu(Session& session, std::function<int()> shownWeek, QWidget* page)
    : QMenu(page), session_(session), shownWeek_(std::move(shownWeek))
{
    setObjectName(QStringLiteral("AdvPopupMenu1"));
    N1 = AddItem(this, "N1", QStringLiteral("打印当前页"));
    N2 = AddItem(this, "N2", QStringLiteral("打印全部页"));
    connect(N1, &QAction::triggered, this, &PrintMenu::N1Click);
    connect(N2, &QAction::triggered, this, &PrintMenu::N2Click);
    connect(AddItem(this, "NContinue", QStringLiteral("续打")), &QAction::triggered, this,
            &PrintMenu::ContinuePrinting);
    // The remaining items are added after the three printing items so they follow them in the
    // menu.
    BuildExtras();
}

void PrintMenu::BuildExtras()
{
    connect(AddItem(this, "NPreview", QStringLiteral("打印预览")), &QAction::triggered, this,
            &PrintMenu::PreviewPages);
    auto* pdf = Named(new QMenu(this), "PdfMenu");
    pdf->setTitle(QStringLiteral("导出PDF"));
    addMenu(pdf)->setObjectName(QStringLiteral("NPdf"));
    connect(AddItem(pdf, "NPdfCurrent", QStringLiteral("导出当前页")), &QAction::triggered, this,
            [this] { ExportPdf(false); });
    connect(AddItem(pdf, "NPdfAll", QStringLiteral("导出全部页")), &QAction::triggered, this,
            [this] { ExportPdf(true); });
    addSeparator();
    connect(AddItem(this, "NWard", QStringLiteral("打印病区体温单")), &QAction::triggered, this,
            &PrintMenu::PrintWard);
}

void PrintMenu::N1Click()
{
    PrintCurrentPage();
}

void PrintMenu::N2Click()
{
    PrintAllPages();
}

void PrintMenu::PrintCurrentPage()
{
    // Here the printer is chosen before the chart is checked; WeeksToPrint checks the chart first.
    if (!session_.ChartPrinter ||
        !SelectChartPrinter(*session_.ChartPrinter, session_.PrinterName)) {
        MessageBox::Information(parentWidget(), NoPrinter);
        return;
    }
    // Without an open chart there is no page to draw.
    if (!session_.HasOpenPatient()) {
        MessageBox::Information(parentWidget(), NoChartData);
        return;
    }
    const int week = shownWeek_();
    // The run starts and ends at the shown week, so exactly one page is drawn.
    const ChartPrintOutcome outcome = PrintChartPages(
        *session_.ChartPrinter, *session_.ChartData,
        {week, week, true, session_.PageSettings(true), JobTitle(*session_.ChartData)});
    // Only the weeks that were printed go to the audit and the record; each failure then gets its
    // own message with its reason.
    TakePrinted(outcome.printed, OnPrinter(*session_.ChartPrinter));
    for (const ChartPageFailure& failure : outcome.failures)
        MessageBox::Information(parentWidget(),
                                QStringLiteral("打印体温单出现错误，错误原因：") + failure.reason);
}

// The weeks of the open chart, with the printer chosen; 0 after a message
// that says why nothing can be printed.
int PrintMenu::WeeksToPrint()
{
    // Each check that fails ends with its message and 0, in order: printer object, chart pages,
    // printer selection.
    if (!session_.ChartPrinter) {
        MessageBox::Information(parentWidget(), NoPrinter);
        return 0;
    }
    const int weeks = WeeksToDraw(parentWidget(), session_.ChartData.get());
    if (weeks <= 0)
        return 0;
    if (!SelectChartPrinter(*session_.ChartPrinter, session_.PrinterName)) {
        MessageBox::Information(parentWidget(), NoPrinter);
        return 0;
    }
    return weeks;
}

void PrintMenu::PrintAllPages()
{
    const int weeks = WeeksToPrint();
    if (weeks <= 0)
        return;
    QProgressDialog progress(QStringLiteral("正在打印体温单..."), QStringLiteral("取消"), 0, weeks,
                             parentWidget());
    // A zero minimum duration shows the dialog at once rather than after a delay.
    progress.setMinimumDuration(0);
    const ChartPrintRun run{1, weeks, session_.PrintMode == 1, session_.PageSettings(true),
                            JobTitle(*session_.ChartData)};
    const ChartPrintOutcome outcome =
        PrintChartPages(*session_.ChartPrinter, *session_.ChartData, run, ShownIn(progress));
    TakePrinted(outcome.printed, OnPrinter(*session_.ChartPrinter));
    // Each failed page gets one message, without its reason.
    for (size_t i = 0; i < outcome.failures.size(); ++i)
        MessageBox::Information(parentWidget(), QStringLiteral("打印体温单出现错误，请重试!"));
}

// The print preview shows the pages of 打印全部页 as they would be sent, and
// prints them from there. Looking needs no printer: without one installed
// the pages are shown on the printer object's sheets all the same.
void PrintMenu::PreviewPages()
{
    if (!session_.ChartPrinter) {
        MessageBox::Information(parentWidget(), NoPrinter);
        return;
    }
    const int weeks = WeeksToDraw(parentWidget(), session_.ChartData.get());
    if (weeks <= 0)
        return;
    SelectChartPrinter(*session_.ChartPrinter, session_.PrinterName);
    UseWholeSheet(*session_.ChartPrinter);
    QPrintPreviewDialog preview(session_.ChartPrinter.get(), parentWidget());
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("打印预览"));
    const ChartPrintRun run{1, weeks, session_.PrintMode == 1, session_.PageSettings(true),
                            JobTitle(*session_.ChartData)};
    // `run` is taken by reference, which holds because the modal preview ends before this function
    // returns; each paintRequested redraws all weeks.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &run](QPrinter* printer) {
        PaintChartPages(*printer, *session_.ChartData, run);
    });
    // The preview ends accepted only when its pages were printed.
    if (RunModal(preview) == QDialog::Accepted)
        TakePrinted(Weeks(1, weeks),
                    QStringLiteral("打印预览，") + OnPrinter(*session_.ChartPrinter));
}

void PrintMenu::TakePrinted(const std::vector<int>& weeks, const QString& where)
{
    // The audit entry is written before the pages are recorded as printed.
    AuditChartPages(session_.DBConnect, session_.UserNumber, *session_.ChartData,
                    audit::ChartPrinted, weeks, where);
    RecordPrintedPages(session_.DBConnect, *session_.ChartData, weeks, session_.UserNumber);
}

void PrintMenu::ExportPdf(bool allWeeks)
{
    if (!session_.HasOpenPatient()) {
        MessageBox::Information(parentWidget(), NoPdfData);
        return;
    }
    QString problem;
    const int first = allWeeks ? 1 : shownWeek_();
    // For the current page the shown week is both ends without checking the page count; for all
    // pages the count comes from ChartPages.
    const int last = allWeeks ? ChartPages(*session_.ChartData, NoPdfData, problem) : first;
    if (last <= 0) {
        MessageBox::Information(parentWidget(), problem);
        return;
    }
    // The proposed name is the serial number and name joined by a space; an empty result means the
    // dialog was cancelled.
    const QString file = ChooseFile(
        parentWidget(),
        {FileRequest::Mode::Save, QStringLiteral("PDF文件(*.pdf)"), QStringLiteral("pdf"),
         QStringLiteral("%1 %2").arg(session_.ChartData->SerialNumber, session_.ChartData->Name)});
    if (file.isEmpty())
        return;
    // Cancelled, the export leaves no file and needs no message.
    QProgressDialog progress(QStringLiteral("正在导出PDF..."), QStringLiteral("取消"), 0,
                             last - first + 1, parentWidget());
    QString error;
    if (WriteChartPdf(*session_.ChartData, first, last, session_.PageSettings(true), file, &error,
                      ShownIn(progress))) {
        // A successful export goes to the audit as PdfExported but does not record the pages as
        // printed.
        AuditChartPages(session_.DBConnect, session_.UserNumber, *session_.ChartData,
                        audit::PdfExported, Weeks(first, last), QStringLiteral("文件 ") + file);
        MessageBox::Information(parentWidget(), QStringLiteral("PDF导出成功!"));
    } else if (!progress.wasCanceled())
        MessageBox::Information(parentWidget(),
                                QStringLiteral("导出PDF出现错误，错误原因：") + error);
}

} // namespace kelvaro
