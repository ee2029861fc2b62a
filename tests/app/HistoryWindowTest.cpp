// "修改记录" as a nurse opens it: from the chart page's tool bar and from the
// entry dialog, its list printed on the window's printer and written as PDF.
#include "OpenChartFixture.h"
#include "ScriptedFileDialog.h"
#include "render/PrintSpool.h"
#include "support/AuditRecords.h"

#include "chart/DaySave.h"
#include "ward/WardService.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace kelvaro
{
namespace
{

using test::PrintSpool;

// The lines a history dialog lists, each "操作 操作员 项目 原值>新值".
QStringList LinesIn(QDialog& dialog)
{
    // Columns 2, 1, 4, 5 and 6 are read in that order to build operation, operator, item and
    // old>new, so the output does not follow the grid's column order.
    const QAbstractItemModel* model =
        dialog.findChild<QTableView*>(QStringLiteral("GridHistory"))->model();
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row) {
        const auto cell = [&](int column) { return model->index(row, column).data().toString(); };
        lines << QStringLiteral("%1 %2 %3 %4>%5").arg(cell(2), cell(1), cell(4), cell(5), cell(6));
    }
    return lines;
}

// The spaces on both sides match the item only as a whole field between the operator and the old
// value.
QStringList About(const QStringList& lines, const QString& item)
{
    return lines.filter(u' ' + item + u' ');
}

void ClickButton(QDialog& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    // A failed ASSERT here returns only from this helper, so the click is skipped and the test
    // carries on with the failure recorded.
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// 王一's chart open, admitted on 2015-03-07.
class HistoryWindow : public test::OpenChartFixture
{
protected:
    void SetUp() override
    {
        OpenChartFixture::SetUp();
        // SetUp stops when the base fixture skipped or failed fatally, so no chart is opened
        // without a window.
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenChart(QStringLiteral("A1"));
        // The item label uses the session's start hour, so the expected lines follow whatever hour
        // is configured.
        item = QStringLiteral("%1点 腋表").arg(window->session().StartHour);
    }

    // In the entry dialog on the admission day: the first slot's axillary
    // temperature typed and saved, once per value.
    void CorrectInTheEntryDialog(const QStringList& values, QStringList& listedThere)
    {
        onModal = [&](QDialog& dialog) {
            if (dialog.objectName() == QStringLiteral("F_ChartHistory")) {
                listedThere = LinesIn(dialog);
                return int(QDialog::Rejected);
            }
            dialog.show();
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("TxtYB1"));
            for (const QString& value : values) {
                // Selecting everything first makes each value replace the one before. With 38.5
                // then 38.9, the second save is listed as a correction, 38.5>38.9.
                edit->selectAll();
                QTest::keyClicks(edit, value);
                ClickButton(dialog, "BtnSave");
            }
            ClickButton(dialog, "BtnHistory");
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(Find<QToolButton>("BtnInputData"), Qt::LeftButton);
    }

    // What the ward round stores: the day through the one store, as 批量录入.
    void CorrectByTheWardRound(const QString& value)
    {
        // The chart is read and saved straight through the database under nurse2, apart from the
        // window's own chart.
        _TemperatureData chart(&db());
        chart.Operator = QStringLiteral("nurse2");
        ASSERT_TRUE(
            WardService(db(), chart.Operator).OpenPatientChart(chart, QStringLiteral("IDA1")));
        // at() needs the admission day to exist already, so an entry-dialog save must come before
        // this call.
        TemperatureData day = chart.Days().at(QStringLiteral("2015-03-07"));
        day.YB[0] = value;
        // The WardRound kind is what makes the history list this change as 批量录入.
        ASSERT_TRUE(SaveDay(db(), chart, day, QStringLiteral("nurse2"),
                            QDateTime::currentDateTime(), ChartChangeKind::WardRound)
                        .stored);
    }

    // Clicks "修改记录" on the tool bar; `inDialog` acts in the dialog it opens.
    void OpenHistory(const std::function<void(QDialog&)>& inDialog)
    {
        onModal = [&](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("F_ChartHistory"));
            dialog.show();
            inDialog(dialog);
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(Find<QToolButton>("BtnHistory"), Qt::LeftButton);
    }

    QString item;
};

TEST_P(HistoryWindow, ADayCorrectedTwiceAndByTheWardRoundShowsEachCorrection)
{
    QStringList inEntryDialog;
    CorrectInTheEntryDialog({QStringLiteral("38.5"), QStringLiteral("38.9")}, inEntryDialog);
    EXPECT_EQ(About(inEntryDialog, item),
              QStringList({QStringLiteral("修改 nurse1 %1 38.5>38.9").arg(item),
                           QStringLiteral("录入 nurse1 %1 （空）>38.5").arg(item)}));
    CorrectByTheWardRound(QStringLiteral("39.2"));

    QStringList listed;
    OpenHistory([&](QDialog& dialog) { listed = LinesIn(dialog); });
    // Lines are listed newest first: the ward round's 38.9>39.2 comes before nurse1's two changes.
    EXPECT_EQ(About(listed, item),
              QStringList({QStringLiteral("批量录入 nurse2 %1 38.9>39.2").arg(item),
                           QStringLiteral("修改 nurse1 %1 38.5>38.9").arg(item),
                           QStringLiteral("录入 nurse1 %1 （空）>38.5").arg(item)}));
}

TEST_P(HistoryWindow, TheListIsPrintedOnTheWindowsPrinterAndWrittenAsPdf)
{
    QStringList unused;
    CorrectInTheEntryDialog({QStringLiteral("38.5"), QStringLiteral("38.9")}, unused);
    QTemporaryDir dir;
    test::ScriptedFileDialog files;
    files.chosenFile = dir.filePath(QStringLiteral("history.pdf"));
    // Printing is clicked and checked only when a print spool is configured; otherwise only the
    // PDF is checked.
    const bool spool = PrintSpool::Configured();
    if (spool)
        PrintSpool::Clear();
    MessageBox::ClearShown();
    OpenHistory([&](QDialog& dialog) {
        ClickButton(dialog, "BtnPdf");
        if (spool)
            ClickButton(dialog, "BtnPrint");
    });
    // Only the PDF export shows a message, so printing must add none.
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("PDF导出成功!")});
    // The printed job is the same page, its text drawn as shapes by the queue.
    if (spool) {
        const QStringList jobs = PrintSpool::Jobs();
        ASSERT_EQ(jobs.size(), 1);
        // The printed job and the exported PDF are each expected to be a single page.
        EXPECT_EQ(PrintSpool::Pages(jobs.front()), 1);
        EXPECT_EQ(PrintSpool::Pages(files.chosenFile), 1);
    }
    // Spaces are removed so that a match does not depend on how the extracted text is spaced.
    const QString text =
        PrintSpool::Run(QStringLiteral("pdftotext"), {files.chosenFile, QStringLiteral("-")})
            .remove(u' ');
    for (const QString& shown :
         {QStringLiteral("体温单修改记录"), QStringLiteral("王一"), QStringLiteral("38.5"),
          QStringLiteral("38.9"), QStringLiteral("（空）"), QStringLiteral("第1页共1页")})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
}

TEST_P(HistoryWindow, NeedsAnOpenChartAndSaysWhenThereIsNothingToPrint)
{
    OpenHistory([&](QDialog& dialog) {
        EXPECT_TRUE(LinesIn(dialog).isEmpty());
        MessageBox::ClearShown();
        ClickButton(dialog, "BtnPrint");
        ClickButton(dialog, "BtnPdf");
        EXPECT_EQ(MessageBox::ShownTexts(),
                  QStringList({QStringLiteral("没有发现修改记录，不能打印!"),
                               QStringLiteral("没有发现修改记录，不能导出PDF!")}));
    });
    // Clearing the patient ID leaves no open chart. onModal is then cleared because the history
    // dialog must not open.
    window->session().ChartData->PatientID.clear();
    MessageBox::ClearShown();
    onModal = {};
    QTest::mouseClick(Find<QToolButton>("BtnHistory"), Qt::LeftButton);
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{QStringLiteral("没有发现病人信息，不能查看修改记录!")});
}

// Whose list it is shows in the caption and in the PDF's title, and the
// audit keeps that the nurse looked at the chart's changes.
TEST_P(HistoryWindow, NamesThePatientInItsCaptionAndPdfAndIsAudited)
{
    QStringList unused;
    CorrectInTheEntryDialog({QStringLiteral("38.5")}, unused);
    QTemporaryDir dir;
    test::ScriptedFileDialog files;
    files.chosenFile = dir.filePath(QStringLiteral("history.pdf"));
    QString caption;
    OpenHistory([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        ClickButton(dialog, "BtnPdf");
    });
    EXPECT_EQ(caption, QStringLiteral("修改记录 - 姓名：王一  住院号：A1"));
    const QString info =
        PrintSpool::Run(QStringLiteral("pdfinfo"), {files.chosenFile}).simplified();
    EXPECT_TRUE(info.contains(QStringLiteral("Title: 体温单修改记录 A1 王一")))
        << info.toStdString();
    const QStringList audited = test::AuditRecords(db()).filter(QStringLiteral("查看修改记录"));
    // One view comes from BtnHistory in the entry dialog and one from the tool bar.
    ASSERT_EQ(audited.size(), 2); // from the entry dialog and from the tool bar
    // The audited range runs from the admission day to today.
    EXPECT_EQ(audited.back(), QStringLiteral("nurse1|查看修改记录|IDA1|A1|2015-03-07 至 %1")
                                  .arg(QDate::currentDate().toString(Qt::ISODate)));
}

// Every engine returned by AllEngines runs these tests.
INSTANTIATE_TEST_SUITE_P(Engines, HistoryWindow, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
