#include "OpenChartFixture.h"
#include "ScriptedFileDialog.h"
#include "render/PrintSpool.h"

#include "common/ConfigStore.h"
#include "db/AuditQuery.h"
#include "render/ChartLayout.h"
#include "render/DrawChartPage.h"
#include "ui/FileDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace kelvaro
{
namespace
{

using test::PrintSpool;

const QString NoPrinter = QStringLiteral("没有找到打印机，不能打印!");
const QString NoChartData = QStringLiteral("没有发现体温单数据，不能打印!");

// A window with the printer object and chart manager of start-up, and the open
// chart of a patient admitted on 2015-03-07.
class Printing : public test::OpenChartFixture
{
protected:
    void SetUp() override
    {
        OpenChartFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenChart(QStringLiteral("A1"));
    }

    // Days in the first three weeks.
    void RecordThreeWeeks()
    {
        for (const QString date : {"2015-03-07", "2015-03-15", "2015-03-27"})
            window->session().ChartData->EditDays()[date].Date = date;
        window->session().ChartData->EditDays()["2015-03-07"].KB[0] = QStringLiteral("37.2");
        ASSERT_TRUE(window->session().ChartData->SaveChart());
    }

    // Clicks the print menu button, then the items along `path` of object names
    // in the menus that drop down.
    void ClickPrintMenu(const QStringList& path)
    {
        ClickInNextPopup(path);
        QTest::mouseClick(Find<QToolButton>("AdvToolBarMenuButton1"), Qt::LeftButton);
    }

    // A submenu opens from the keyboard, as a mouse click on it waits for a hover
    // delay; an item is clicked.
    void ClickInNextPopup(QStringList path)
    {
        QTimer::singleShot(0, window.get(), [this, path]() mutable {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu dropped down for " << path.front().toStdString();
            auto* item = menu->findChild<QAction*>(path.front());
            if (!item)
                menu->close();
            ASSERT_NE(item, nullptr) << path.front().toStdString();
            path.removeFirst();
            if (path.isEmpty()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                return;
            }
            ClickInNextPopup(path);
            menu->setActiveAction(item);
            QTest::keyClick(menu, Qt::Key_Right);
        });
    }

    // The pages "打印预览" shows; it is closed without printing.
    int PreviewedPages()
    {
        int pages = 0;
        onModal = [&pages](QDialog& dialog) {
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
                auto* widget = preview->findChild<QPrintPreviewWidget*>();
                widget->updatePreview();
                pages = widget->pageCount();
            }
            return int(QDialog::Rejected);
        };
        ClickPrintMenu({"NPreview"});
        onModal = {};
        return pages;
    }

    // The page as the window prints it, drawn for the screen.
    QImage PrintedPageOnScreen(int week) const
    {
        QImage page;
        DrawChartPage(page, *window->session().ChartData, week,
                      {window->session().StartHour, window->session().Offset,
                       window->session().TitleOffset, true});
        return page;
    }
};

TEST_P(Printing, RefusesWithoutThePrinterObject)
{
    window->session().ChartPrinter.reset();
    ClickPrintMenu({"N1"});
    ClickPrintMenu({"N2"});
    ClickPrintMenu({"NPreview"});
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({NoPrinter, NoPrinter, NoPrinter}));
}

TEST_P(Printing, RefusesToPrintAllOfAChartWithoutDays)
{
    ClickPrintMenu({"N2"});
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({NoChartData}));
}

TEST_P(Printing, SendsThePagesAsJobsOfThePrintMode)
{
    KELVARO_PRINT_SPOOL_OR_SKIP();
    struct Case {
        const char* name;
        const char* item;
        int printMode;
        std::vector<int> pagesOfJobs;
    };
    const Case cases[] = {
        {"current page", "N1", 1, {1}},
        {"all pages in one job", "N2", 1, {3}},
        {"all pages in mode 2", "N2", 2, {1, 1, 1}},
        {"all pages in mode 0", "N2", 0, {1, 1, 1}},
    };
    RecordThreeWeeks();
    window->session().PrinterName =
        QStringLiteral("NoSuchPrinter"); // prints on the default printer
    Find<QSpinBox>("TxtWeek")->setValue(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintSpool::Clear();
        MessageBox::ClearShown();
        window->session().PrintMode = c.printMode;
        ClickPrintMenu({c.item});
        EXPECT_TRUE(MessageBox::ShownTexts().isEmpty())
            << MessageBox::ShownTexts().join('\n').toStdString();
        std::vector<int> pages;
        for (const QString& job : PrintSpool::Jobs())
            pages.push_back(PrintSpool::Pages(job));
        EXPECT_EQ(pages, c.pagesOfJobs);
    }
}

// The window's own printer, on the PDF queue as it is set up (A4, its default
// resolution): every sheet carries the page at 8.0 × 11.6 inches from the top-left
// corner, seen at 100 dots an inch pixel for pixel where the screen page has it,
// legend and page number included; with an offset the right-hand frame too.
TEST_P(Printing, PrintsAllPagesAtTheSizeOfThePageOnTheSheet)
{
    KELVARO_PRINT_SPOOL_OR_SKIP();
    RecordThreeWeeks();
    for (const int offset : {0, 40}) {
        SCOPED_TRACE(offset);
        PrintSpool::Clear();
        window->session().Offset = offset;
        ClickPrintMenu({"N2"});
        ASSERT_TRUE(MessageBox::ShownTexts().isEmpty());
        const QStringList jobs = PrintSpool::Jobs();
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_EQ(PrintSpool::Pages(jobs.front()), 3);
        EXPECT_EQ(PrintSpool::PageSize(jobs.front()), QSizeF(595, 842));
        const ChartLayout l(offset);
        const int pageNumberX = l.L + 7 * l.DW + 50;
        const int frameRight = l.W - l.R - 1;
        const int middle = l.GraphTop() + 5;
        for (const int week : {1, 3}) {
            const QImage sheet = PrintSpool::Raster(jobs.front(), week, 100);
            const QImage page = PrintedPageOnScreen(week);
            EXPECT_GT(PrintSpool::LastDarkRow(page, pageNumberX), l.Yb());
            EXPECT_NEAR(PrintSpool::LastDarkRow(sheet, pageNumberX),
                        PrintSpool::LastDarkRow(page, pageNumberX), 1);
            EXPECT_NEAR(PrintSpool::FirstDarkColumn(sheet, middle),
                        PrintSpool::FirstDarkColumn(page, middle), 1);
            EXPECT_NEAR(PrintSpool::LastDarkRow(sheet, frameRight),
                        PrintSpool::LastDarkRow(page, frameRight), 1);
        }
    }
}

// The preview works on the window's printer and shows the pages that 打印全部页
// sends.
TEST_P(Printing, PreviewsThePagesOfPrintAll)
{
    RecordThreeWeeks();
    int pages = 0;
    QPrinter* previewed = nullptr;
    onModal = [&](QDialog& dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        previewed = preview->printer();
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        widget->updatePreview();
        pages = widget->pageCount();
        return int(QDialog::Rejected);
    };
    ClickPrintMenu({"NPreview"});
    EXPECT_EQ(previewed, window->session().ChartPrinter.get());
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

// On a machine without printers (ctest runs this case with CUPS asked where
// no scheduler listens) the preview and the PDF need none; printing says
// there is none.
TEST_P(Printing, PreviewAndPdfWorkWithoutPrinters)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "printers are installed: run with CUPS_SERVER naming no scheduler";
    RecordThreeWeeks();
    EXPECT_EQ(PreviewedPages(), 3);

    QTemporaryDir dir;
    test::ScriptedFileDialog files;
    files.chosenFile = dir.filePath(QStringLiteral("all.pdf"));
    ClickPrintMenu({"NPdf", "NPdfAll"});
    EXPECT_EQ(PrintSpool::Pages(files.chosenFile), 3);

    ClickPrintMenu({"N1"});
    ClickPrintMenu({"N2"});
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({QStringLiteral("PDF导出成功!"), NoPrinter, NoPrinter}));
}

TEST_P(Printing, ExportsTheCurrentWeekOrAllWeeksToTheChosenPdf)
{
    RecordThreeWeeks();
    QTemporaryDir dir;
    std::vector<FileRequest> requests;
    const FileDialogHandler previous = SetFileDialogHandler([&](const FileRequest& request) {
        requests.push_back(request);
        return dir.filePath(QString::number(requests.size()) + QStringLiteral(".pdf"));
    });
    ClickPrintMenu({"NPdf", "NPdfCurrent"});
    ClickPrintMenu({"NPdf", "NPdfAll"});
    SetFileDialogHandler(previous);

    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].mode, FileRequest::Mode::Save);
    EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("pdf"));
    EXPECT_EQ(PrintSpool::Pages(dir.filePath("1.pdf")), 1);
    EXPECT_EQ(PrintSpool::Pages(dir.filePath("2.pdf")), 3);
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({QStringLiteral("PDF导出成功!"), QStringLiteral("PDF导出成功!")}));
    const QString text =
        PrintSpool::Run(QStringLiteral("pdftotext"), {dir.filePath("2.pdf"), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("王一")) && text.contains(QStringLiteral("A1")))
        << text.toStdString();
}

// The real save dialog: the nurse names where the file goes and clicks
// 保存. The next dialog starts in that folder (kept in the workstation's
// configuration), and every word of it is Chinese: a folder's type and the
// dates too.
TEST_P(Printing, TheFileDialogStartsInTheLastFolderAndSpeaksChinese)
{
    RecordThreeWeeks();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QFileInfo sub(dir.filePath(QStringLiteral("sub")));
    QStringList startedIn, subRow;
    QString typed = dir.filePath(QStringLiteral("first.pdf"));
    onModal = [&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->show();
        startedIn << files->directory().absolutePath();
        auto* view = files->findChild<QTreeView*>(QStringLiteral("treeView"));
        const auto subFolder = [view] {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                const QModelIndex item = view->model()->index(row, 0, root);
                if (item.data().toString() == QStringLiteral("sub"))
                    return item;
            }
            return QModelIndex();
        };
        if (files->directory() == QDir(dir.path())) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !subFolder().siblingAtColumn(3).data().toString().isEmpty(); }));
            for (int column = 0; column < 4; ++column)
                subRow << subFolder().siblingAtColumn(column).data().toString();
        }
        if (QFileInfo(typed).isRelative() && files->directory() != QDir(dir.path()))
            return int(QDialog::Rejected); // elsewhere: no file of the test goes there
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(typed); // typed keys would open the completer over the buttons
        auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        return files->result();
    };
    ClickPrintMenu({"NPdf", "NPdfCurrent"});
    typed = QStringLiteral("second.pdf");
    ClickPrintMenu({"NPdf", "NPdfCurrent"});

    ASSERT_EQ(startedIn.size(), 2);
    EXPECT_EQ(startedIn[1], QDir(dir.path()).absolutePath());
    EXPECT_EQ(PrintSpool::Pages(dir.filePath(QStringLiteral("first.pdf"))), 1);
    EXPECT_EQ(PrintSpool::Pages(dir.filePath(QStringLiteral("second.pdf"))), 1);
    ASSERT_EQ(subRow.size(), 4) << subRow.join(u'|').toStdString();
    EXPECT_EQ(subRow[2], QStringLiteral("文件夹"));
    EXPECT_EQ(subRow[3], QLocale().toString(sub.lastModified(), QLocale::ShortFormat));
    EXPECT_FALSE(subRow[3].contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
    EXPECT_EQ(ReadConfig(QStringLiteral("BaseConfig"), QStringLiteral("LastFolder")),
              QDir(dir.path()).absolutePath());
}

TEST_P(Printing, WritesNoPdfWhenTheSaveDialogIsCancelled)
{
    RecordThreeWeeks();
    const FileDialogHandler previous =
        SetFileDialogHandler([](const FileRequest&) { return QString(); });
    ClickPrintMenu({"NPdf", "NPdfAll"});
    SetFileDialogHandler(previous);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

// Pages that left the program are in the access audit with the patient and
// the weeks: printed from the menu and from the preview, written as PDF. A
// preview closed without printing is not.
TEST_P(Printing, PrintedAndExportedPagesAreAudited)
{
    KELVARO_PRINT_SPOOL_OR_SKIP();
    RecordThreeWeeks();
    Find<QSpinBox>("TxtWeek")->setValue(2);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("w.pdf"));
    const FileDialogHandler previous =
        SetFileDialogHandler([&](const FileRequest&) { return file; });
    ClickPrintMenu({"N1"});
    ClickPrintMenu({"N2"});
    ClickPrintMenu({"NPdf", "NPdfCurrent"});
    SetFileDialogHandler(previous);
    ClickPrintMenu({"NPreview"}); // closed unprinted
    onModal = [](QDialog& dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        // The print dialog it opens is answered with its print button.
        QTimer::singleShot(0, preview, [] {
            auto* box = QApplication::activeModalWidget()->findChild<QDialogButtonBox*>();
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        for (QAction* action : preview->findChildren<QAction*>()) {
            if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
                action->trigger();
        }
        return preview->result();
    };
    ClickPrintMenu({"NPreview"});

    std::vector<AuditRecord> records;
    ASSERT_TRUE(ReadAuditLog(db(), {{}, {}, QStringLiteral("nurse1"), {}}, records));
    QStringList lines;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (record->operation == QStringLiteral("打印体温单") ||
            record->operation == QStringLiteral("导出PDF")) {
            lines << record->operation + u' ' + record->detail;
            EXPECT_EQ(record->serialNumber, QStringLiteral("A1"));
            EXPECT_EQ(record->patientId, QStringLiteral("IDA1"));
        }
    }
    const QString printer =
        QStringLiteral("打印机 ") + window->session().ChartPrinter->printerName();
    EXPECT_EQ(lines, QStringList({"打印体温单 第2周，" + printer, "打印体温单 第1至3周，" + printer,
                                  "导出PDF 第2周，文件 " + file,
                                  "打印体温单 第1至3周，打印预览，" + printer}));
}

// 续打 prints what was not printed yet; a printed page changed afterwards is
// offered again, No by default.
TEST_P(Printing, ContinuedPrintingAfterAPageAndAfterAChange)
{
    KELVARO_PRINT_SPOOL_OR_SKIP();
    RecordThreeWeeks();
    Find<QSpinBox>("TxtWeek")->setValue(1);
    const auto pagesOfJobs = [] {
        std::vector<int> pages;
        for (const QString& job : PrintSpool::Jobs())
            pages.push_back(PrintSpool::Pages(job));
        return pages;
    };
    PrintSpool::Clear();
    ClickPrintMenu({"N1"});
    ClickPrintMenu({"NContinue"});
    EXPECT_EQ(pagesOfJobs(), std::vector<int>({1, 2}));
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty())
        << MessageBox::ShownTexts().join('|').toStdString();

    window->session().ChartData->EditDays()["2015-03-27"].KB[0] = QStringLiteral("38.1");
    ASSERT_TRUE(window->session().ChartData->SaveChart());
    const QString question = QStringLiteral("第3周已打印，之后又有修改，是否重新打印?");
    PrintSpool::Clear();
    MessageBox::ClearShown();
    MessageBox::SetNextAnswers({false});
    ClickPrintMenu({"NContinue"});
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({question, "所有页都已打印，没有需要续打的页!"}));
    EXPECT_EQ(MessageBox::ShownBoxes().front().byDefault, MessageBox::Default::No);
    MessageBox::ClearShown();
    MessageBox::SetNextAnswers({true});
    ClickPrintMenu({"NContinue"});
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{question});
    EXPECT_EQ(pagesOfJobs(), std::vector<int>({1}));
}

// 打印病区体温单: the nurse's section, one job, a page a patient; one admitted
// after the week is left out and counted. (The bed order is WardPrintSetTest's:
// the spooled PDF's texts cannot be read back.)
TEST_P(Printing, AWardsWeekInOneJob)
{
    KELVARO_PRINT_SPOOL_OR_SKIP();
    AddPatient(QStringLiteral("B2"), QStringLiteral("钱二"), QStringLiteral("内科"), March7);
    AddPatient(QStringLiteral("C3"), QStringLiteral("孙三"), QStringLiteral("内科"), March7);
    AddPatient(QStringLiteral("D4"), QStringLiteral("李四"), QStringLiteral("内科"),
               March7.addDays(20));
    PrintSpool::Clear();
    onModal = [](QDialog& dialog) {
        if (dialog.objectName() != QLatin1String("TF_WardPrint"))
            return int(QDialog::Rejected);
        auto* section = dialog.findChild<QComboBox*>(QStringLiteral("CBoxSection"));
        EXPECT_EQ(section->currentText(), QStringLiteral("内科"));
        EXPECT_FALSE(section->isEnabled()); // a nurse prints her own section
        dialog.findChild<QDateEdit*>(QStringLiteral("DTWeekOf"))->setDate(QDate(2015, 3, 16));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnPrint")),
                          Qt::LeftButton);
        return dialog.result();
    };
    ClickPrintMenu({"NWard"});
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{"病区体温单已打印，共3位病人!\n1位病人的住院不在该周，未打印。"});
    const QStringList jobs = PrintSpool::Jobs();
    ASSERT_EQ(jobs.size(), 1);
    ASSERT_EQ(PrintSpool::Pages(jobs.front()), 3);

    std::vector<AuditRecord> records;
    ASSERT_TRUE(ReadAuditLog(db(), {{}, {}, QStringLiteral("nurse1"), {}}, records));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().operation, QStringLiteral("打印体温单"));
    EXPECT_TRUE(records.front().detail.startsWith(
        QStringLiteral("科室：内科，2015-03-16所在的一周，3位病人，打印机 ")))
        << records.front().detail.toStdString();
}

// The ward's sheet of a chart is on paper: 续打 prints the chart's other pages.
TEST_P(Printing, ContinuedPrintingLeavesTheWardsPrintedPage)
{
    KELVARO_PRINT_SPOOL_OR_SKIP();
    RecordThreeWeeks();
    onModal = [](QDialog& dialog) {
        if (dialog.objectName() != QLatin1String("TF_WardPrint"))
            return int(QDialog::Rejected);
        dialog.findChild<QDateEdit*>(QStringLiteral("DTWeekOf"))->setDate(QDate(2015, 3, 16));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnPrint")),
                          Qt::LeftButton);
        return dialog.result();
    };
    ClickPrintMenu({"NWard"});
    onModal = {};
    PrintSpool::Clear();
    MessageBox::ClearShown();
    ClickPrintMenu({"NContinue"});
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty())
        << MessageBox::ShownTexts().join('|').toStdString();
    const QStringList jobs = PrintSpool::Jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PrintSpool::Pages(jobs.front()), 2); // weeks 1 and 3; week 2 is the ward's
}

// Admitted late on 2015-03-07 and first measured the next day: the pages of
// the whole chart run from the admission week to the week of the last record,
// so 2015-03-14 (day 8 of the stay) is on paper, first on page 2 ("15-03-14").
class PrintingFromTheAdmissionWeek : public Printing
{
protected:
    PrintingFromTheAdmissionWeek()
    {
        patients = {{QStringLiteral("A1"), QStringLiteral("王一"), 1,
                     QDateTime(March7.date(), QTime(23, 0))}};
    }
    void SetUp() override
    {
        Printing::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const QString date : {"2015-03-08", "2015-03-14"}) {
            TemperatureData& day = window->session().ChartData->EditDays()[date];
            day.Date = date;
            day.KB[3] = QStringLiteral("37.2");
        }
        ASSERT_TRUE(window->session().ChartData->SaveChart());
    }

    QStringList AuditedPages()
    {
        std::vector<AuditRecord> records;
        EXPECT_TRUE(ReadAuditLog(db(), {{}, {}, QStringLiteral("nurse1"), {}}, records));
        QStringList lines;
        for (auto record = records.rbegin(); record != records.rend(); ++record) {
            if (record->operation == QStringLiteral("打印体温单") ||
                record->operation == QStringLiteral("导出PDF"))
                lines << record->operation + u' ' + record->detail;
        }
        return lines;
    }
};

TEST_P(PrintingFromTheAdmissionWeek, PdfAndPreviewHoldTheLastRecordsWeek)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("all.pdf"));
    const FileDialogHandler previous =
        SetFileDialogHandler([&](const FileRequest&) { return file; });
    ClickPrintMenu({"NPdf", "NPdfAll"});
    SetFileDialogHandler(previous);
    ASSERT_EQ(PrintSpool::Pages(file), 2);
    const QString second =
        PrintSpool::Run(QStringLiteral("pdftotext"),
                        {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                         QStringLiteral("2"), file, QStringLiteral("-")});
    EXPECT_TRUE(second.contains(QStringLiteral("15-03-14"))) << second.toStdString();

    EXPECT_EQ(PreviewedPages(), 2);
    EXPECT_EQ(AuditedPages(), QStringList{"导出PDF 第1至2周，文件 " + file});
}

TEST_P(PrintingFromTheAdmissionWeek, PrintAllSendsEveryWeekToTheLastRecord)
{
    KELVARO_PRINT_SPOOL_OR_SKIP();
    window->session().PrintMode = 1;
    ClickPrintMenu({"N2"});
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty())
        << MessageBox::ShownTexts().join('\n').toStdString();
    const QStringList jobs = PrintSpool::Jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PrintSpool::Pages(jobs.front()), 2);
    const QString printer =
        QStringLiteral("打印机 ") + window->session().ChartPrinter->printerName();
    EXPECT_EQ(AuditedPages(), QStringList{"打印体温单 第1至2周，" + printer});
}

// One engine is enough: printing reads the chart only through the manager.
INSTANTIATE_TEST_SUITE_P(Engines, Printing, testing::Values(Engine::SQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, PrintingFromTheAdmissionWeek, testing::Values(Engine::SQLite),
                         test::EngineName);

} // namespace
} // namespace kelvaro
