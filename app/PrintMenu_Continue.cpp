/*
 * ContinuePrinting prints only the weeks of the open chart that the saved print records do not
 * cover yet. It reads those records, lets PagesToContinue split them into unprinted weeks and at
 * most one changed week, and asks before adding the changed one. The pages go out as one job
 * titled by the serial number. Only the weeks the outcome reports as printed go to TakePrinted.
 */
#include "app/PrintMenu.h"
#include "app/Session.h"

#include "chart/ContinuedPrint.h"
#include "render/print/PrintChart.h"
#include "ui/MessageBox.h"

#include <QPrinter>

#include <algorithm>

namespace kelvaro
{

// The changed page is offered first and printed first, before the new ones;
// No, the default, leaves it as it was printed.
void PrintMenu::ContinuePrinting()
{
    // When WeeksToPrint gives zero or less, nothing happens and no message is shown.
    if (WeeksToPrint() <= 0)
        return;
    std::map<int, PrintedPage> printed;
    QString error;
    // A failed read shows its reason and prints nothing.
    if (!ReadPrintedPages(session_.DBConnect, session_.ChartData->PatientID, printed, &error)) {
        MessageBox::Information(parentWidget(),
                                QStringLiteral("读取已打印的页失败，错误原因：") + error);
        return;
    }
    ContinuedPages pages = PagesToContinue(*session_.ChartData, printed);
    std::vector<int> weeks = pages.unprinted;
    // The changed week is added only on a Yes, since the question's default is No.
    if (pages.changed && MessageBox::Question(parentWidget(), ReprintQuestion(*pages.changed),
                                              MessageBox::Default::No))
        weeks.push_back(*pages.changed);
    // The sort puts the weeks in week order; for example, unprinted 5 and 6 with changed week 3
    // print as 3, 5, 6.
    std::sort(weeks.begin(), weeks.end());
    if (weeks.empty()) {
        MessageBox::Information(parentWidget(),
                                QStringLiteral("所有页都已打印，没有需要续打的页!"));
        return;
    }
    std::vector<ChartWeek> sheets;
    for (int week : weeks)
        sheets.push_back({session_.ChartData.get(), week});
    ChartPrintOutcome outcome;
    PrintChartWeeks(*session_.ChartPrinter, sheets, session_.PageSettings(true),
                    QStringLiteral("体温单-%1").arg(session_.ChartData->SerialNumber), outcome);
    // TakePrinted runs before any error is shown, so weeks that printed are remembered even when
    // later ones failed.
    TakePrinted(outcome.printed,
                QStringLiteral("续打，打印机 ") + session_.ChartPrinter->printerName());
    // Only the first failure's reason is shown, however many pages failed.
    if (!outcome.failures.empty())
        MessageBox::Information(parentWidget(), QStringLiteral("打印体温单出现错误，错误原因：") +
                                                    outcome.failures.front().reason);
}

} // namespace kelvaro
