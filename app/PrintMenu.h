#pragma once
#include <QMenu>

#include <functional>
#include <vector>

class QAction;

namespace kelvaro
{

class Session;

// The chart page's print menu "打印体温单" (AdvPopupMenu1): the week on view or
// every week of the open chart to the printer, the print preview, and the same
// pages as a PDF file; and a ward's week of charts at once. Its dialogs and messages open over the
// chart page.
class PrintMenu : public QMenu
{
    Q_OBJECT

public:
    // `shownWeek` tells the week on view when an item is chosen.
    PrintMenu(Session& session, std::function<int()> shownWeek, QWidget* page);

private Q_SLOTS:
    void N1Click();
    void N2Click();

private:
    void BuildExtras();
    void PrintCurrentPage();
    void PrintAllPages();
    void PreviewPages();
    int WeeksToPrint();
    void ExportPdf(bool allWeeks);
    // "打印病区体温单": a section's week, one page a patient, in one job.
    void PrintWard();
    // "续打": the pages not printed yet, and the last printed one again when
    // it changed since and the nurse wants it.
    void ContinuePrinting();
    // Printed pages are audited and remembered for 续打.
    void TakePrinted(const std::vector<int>& weeks, const QString& where);

    Session& session_;
    std::function<int()> shownWeek_;
    QAction* N1 = nullptr; // "打印当前页": print the page on screen
    QAction* N2 = nullptr; // "打印全部页": print every page of the chart
};

} // namespace kelvaro
