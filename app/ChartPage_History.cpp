/*
 * Shows "修改记录" for the open chart. BtnHistoryClick first requires an open patient.
 * ShowChartHistory opens the history dialog either for one day, when called from the entry
 * dialog's ShowHistory, or for the whole chart. It writes an audit entry for the viewing before
 * the dialog runs. It also gives the dialog two callbacks: one prints the report on the session's
 * printer and the other writes it as a PDF. Both are titled with the chart's serial number and
 * name.
 */
#include "app/ChartPage.h"
#include "app/Session.h"

#include "db/AuditLog.h"
#include "forms/U_ChartHistory.h"
#include "render/WriteHistoryPdf.h"
#include "render/print/PrintChart.h"
#include "render/print/PrintHistory.h"
#include "ui/DialogRunner.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

namespace kelvaro
{

namespace
{

// The print job's and the PDF's title: whose list it is.
QString HistoryTitle(const ChartContent& chart)
{
    return QStringLiteral("体温单修改记录 %1 %2").arg(chart.SerialNumber, chart.Name);
}

// The whole chart: from the admission, or the first day kept, to today, or
// the last day kept.
std::pair<QDate, QDate> WholeChart(const ChartContent& chart)
{
    // Days are keyed by text in this format, so the first and last keys are the earliest and
    // latest kept days. For example, admission on day 5, kept days 3 to 12 and today as day 10
    // give the range 3 to 12.
    const QString format = QStringLiteral("yyyy-MM-dd");
    QDate first = QDate::fromString(chart.InHospitalDate, format);
    QDate last = QDate::currentDate();
    if (!chart.Days().empty()) {
        const QDate firstKept = QDate::fromString(chart.Days().begin()->first, format);
        const QDate lastKept = QDate::fromString(chart.Days().rbegin()->first, format);
        // An admission date that does not parse is replaced by the first kept day.
        if (firstKept.isValid() && (!first.isValid() || firstKept < first))
            first = firstKept;
        if (lastKept.isValid() && lastKept > last)
            last = lastKept;
    }
    // With no valid admission date and no valid kept day, the range shrinks to the single day
    // last.
    return {first.isValid() ? first : last, last};
}

} // namespace

void ChartPage::BtnHistoryClick()
{
    if (!session_.HasOpenPatient()) {
        MessageBox::Information(this, QStringLiteral("没有发现病人信息，不能查看修改记录!"));
        return;
    }
    ShowChartHistory(this, std::nullopt);
}

void ChartPage::ShowChartHistory(QWidget* parent, std::optional<QDate> day)
{
    // Both callbacks receive the widget they are called on, so their messages and file dialogs
    // open over it.
    const HistoryOutput output{
        [this](QWidget* on, const HistoryReport& report) { PrintHistory(on, report); },
        [this](QWidget* on, const HistoryReport& report) { WriteHistoryPdfFile(on, report); }};
    TF_ChartHistory dialog(session_.DBConnect, *session_.ChartData, session_.StartHour, output,
                           parent);
    QString shown;
    if (day) {
        dialog.ShowDay(*day);
        shown = day->toString(Qt::ISODate);
    } else {
        // The whole-chart case shows the full range and records it in the audit as "first 至 last".
        const auto [first, last] = WholeChart(*session_.ChartData);
        dialog.ShowPeriod(first, last);
        shown = first.toString(Qt::ISODate) + QStringLiteral(" 至 ") + last.toString(Qt::ISODate);
    }
    const ChartContent& chart = *session_.ChartData;
    // The audit entry is written before the dialog runs, so a viewing is recorded even when the
    // dialog is closed at once.
    AppendAuditOrLog(session_.DBConnect, {session_.UserNumber, audit::HistoryViewed, shown,
                                          chart.PatientID, chart.SerialNumber});
    RunModal(dialog);
}

void ChartPage::PrintHistory(QWidget* parent, const HistoryReport& report)
{
    // Printing needs both a chart printer object and the printer named in the parameters; without
    // either, the user is told and nothing prints.
    if (!session_.ChartPrinter ||
        !SelectChartPrinter(*session_.ChartPrinter, session_.PrinterName)) {
        MessageBox::Information(parent, QStringLiteral("没有找到打印机，不能打印!"));
        return;
    }
    QString error;
    if (!PrintHistoryPages(*session_.ChartPrinter, HistoryPages(report),
                           HistoryTitle(*session_.ChartData), &error))
        MessageBox::Information(parent, QStringLiteral("打印修改记录出现错误，错误原因：") + error);
}

void ChartPage::WriteHistoryPdfFile(QWidget* parent, const HistoryReport& report)
{
    const QString file = ChooseFile(
        parent, {FileRequest::Mode::Save, QStringLiteral("PDF文件(*.pdf)"), QStringLiteral("pdf"),
                 QStringLiteral("%1 %2 修改记录")
                     .arg(session_.ChartData->SerialNumber, session_.ChartData->Name)});
    // An empty name means the dialog was cancelled: nothing is written and no message appears.
    if (file.isEmpty())
        return;
    QString error;
    if (WriteHistoryPdf(HistoryPages(report), HistoryTitle(*session_.ChartData), file, &error))
        MessageBox::Information(parent, QStringLiteral("PDF导出成功!"));
    else
        MessageBox::Information(parent, QStringLiteral("导出PDF出现错误，错误原因：") + error);
}

} // namespace kelvaro
