/*
 * Tests clearing, exporting and importing a chart file from the patient tree's menu as the
 * administrator. SetUp stores the same two days for A1 and A2, with different memos so their files
 * differ, then opens A2's chart. It routes every file dialog to a handler that records the request
 * and answers with chosenFile; TearDown puts the previous handler back. StoredDays reads a
 * patient's days through a fresh chart object, so checks see the database and not the window's
 * copy.
 */
#include "OpenChartFixture.h"

#include "common/CodePage.h"
#include "support/DoctypeCharts.h"
#include "ui/FileDialog.h"
#include "ward/WardService.h"

#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace kelvaro
{
namespace
{

// A window after start-up whose tree holds two patients with stored charts;
// the second one's chart is open. Every file dialog answers `chosenFile`.
class ChartFile : public test::OpenChartFixture
{
protected:
    ChartFile()
    {
        loginCode = loginPassword = QStringLiteral("admin"); // import and export are his
        patients.push_back({QStringLiteral("A2"), QStringLiteral("钱五")});
    }

    void SetUp() override
    {
        OpenChartFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        StoreDays(QStringLiteral("IDA1"), QStringLiteral("一"));
        StoreDays(QStringLiteral("IDA2"), QStringLiteral("二"));
        OpenChart(QStringLiteral("A2"));
        previous_ = SetFileDialogHandler([this](const FileRequest& request) {
            requests.push_back(request);
            return chosenFile;
        });
    }
    void TearDown() override
    {
        // Put back before the base tear-down, so later tests get the file dialog handler they had
        // before.
        SetFileDialogHandler(previous_);
        TreeFixture::TearDown();
    }

    // Two days, the second stored twice.
    void StoreDays(const QString& patientId, const QString& memo)
    {
        _TemperatureData chart(&db());
        ASSERT_TRUE(WardService(db(), QStringLiteral("nurse1")).OpenPatientChart(chart, patientId));
        // Each day gets a first log entry at 08:00 by n01.
        for (const QString date : {"2015-03-07", "2015-03-08"}) {
            TemperatureData& day = chart.EditDays()[date];
            day.Date = date;
            day.KB[0] = QStringLiteral("37.5");
            day.Memo[1] = memo;
            day.OperationLog.push_back({QStringLiteral("1"), date + " 08:00:00", "n01"});
        }
        // Only the second day gets a later entry by n02, so the export must keep logs of different
        // lengths.
        chart.EditDays()["2015-03-08"].OperationLog.push_back(
            {QStringLiteral("2"), QStringLiteral("2015-03-08 09:00:00"), QStringLiteral("n02")});
        ASSERT_TRUE(chart.SaveChart());
    }

    TemperatureDataMap StoredDays(const QString& patientId)
    {
        _TemperatureData chart(&db());
        EXPECT_TRUE(WardService(db(), QStringLiteral("nurse1")).OpenPatientChart(chart, patientId));
        return chart.Days();
    }

    int ChartRows(const QString& patientId)
    {
        Rows rows;
        EXPECT_TRUE(db().Select(
            "select PatientID from tblFebriloInfo where PatientID='" + patientId + "'", rows));
        // Clearing must leave exactly one row for the patient.
        return int(rows.size());
    }

    // Tree path of A1's leaf; its last element is the file name that export proposes.
    const QStringList LeafA1 = Leaf(QStringLiteral("A1"));
    QTemporaryDir dir;
    // Declared after `dir`, which is therefore built first and can give the path.
    QString chosenFile = dir.filePath(QStringLiteral("chart.QDB"));
    std::vector<FileRequest> requests;

private:
    FileDialogHandler previous_;
};

TEST_P(ChartFile, ClearingNeedsBothConfirmations)
{
    const TemperatureDataMap before = StoredDays(QStringLiteral("IDA1"));
    // A No at the first question, or Yes and then No: either one stops the clearing.
    for (const std::deque<bool>& answers : {std::deque<bool>{false}, {true, false}}) {
        MessageBox::SetNextAnswers(answers);
        ChooseFromTreeMenu(LeafA1, Find<QAction>("N8"));
        EXPECT_EQ(StoredDays(QStringLiteral("IDA1")), before);
    }
    // The window keeps A2 open, since a refused clearing loads nothing.
    EXPECT_EQ(window->session().ChartData->PatientID, QStringLiteral("IDA2"));
}

TEST_P(ChartFile, ClearingAfterTwoYesLeavesOneEmptyChartShownFromWeekOne)
{
    // Week 3 is shown first, to see the clearing set the week box back to 1.
    Find<QSpinBox>("TxtWeek")->setValue(3);
    MessageBox::SetNextAnswers({true, true});
    ChooseFromTreeMenu(LeafA1, Find<QAction>("N8"));
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({QStringLiteral("确认清除此病人的体温单数据，清除后将不能恢复?"),
                           QStringLiteral("再次确认清除此病人的体温单数据，清除后将不能恢复?")}));
    // One row is left with no days, so the chart is emptied, not deleted.
    EXPECT_EQ(ChartRows(QStringLiteral("IDA1")), 1);
    EXPECT_TRUE(StoredDays(QStringLiteral("IDA1")).empty());
    EXPECT_EQ(window->session().ChartData->PatientID, QStringLiteral("IDA1"));
    EXPECT_TRUE(window->session().ChartData->Days().empty());
    EXPECT_EQ(Find<QSpinBox>("TxtWeek")->value(), 1);
    EXPECT_FALSE(StoredDays(QStringLiteral("IDA2")).empty());
}

TEST_P(ChartFile, ExportThenImportLeavesTheStoredDaysUnchanged)
{
    const TemperatureDataMap before = StoredDays(QStringLiteral("IDA1"));
    // N13 exports A1's chart to chosenFile through a Save dialog.
    ChooseFromTreeMenu(LeafA1, Find<QAction>("N13"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, FileRequest::Mode::Save);
    EXPECT_EQ(requests[0].filter, QStringLiteral("体温单数据文件(*.QDB)"));
    EXPECT_EQ(requests[0].defaultSuffix, QStringLiteral("QDB"));
    EXPECT_EQ(requests[0].fileName, LeafA1.back());
    // The chart on view stays the one entry works on.
    EXPECT_EQ(window->session().ChartData->PatientID, QStringLiteral("IDA2"));

    // Two Yes answers for the import's two questions.
    MessageBox::SetNextAnswers({true, true});
    ChooseFromTreeMenu(LeafA1, Find<QAction>("N12"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].mode, FileRequest::Mode::Open);
    EXPECT_EQ(requests[1].filter, QStringLiteral("体温单数据文件(*.QDB)"));
    EXPECT_EQ(MessageBox::ShownTexts().first(), QStringLiteral("数据导出成功!"));
    EXPECT_EQ(MessageBox::ShownTexts().last(), QStringLiteral("数据导入成功!"));
    // The round trip keeps every stored field, logs of different lengths included.
    EXPECT_EQ(StoredDays(QStringLiteral("IDA1")), before);
    // Import, unlike export, loads the imported patient's chart into the window.
    EXPECT_EQ(window->session().ChartData->PatientID, QStringLiteral("IDA1"));
    EXPECT_EQ(window->session().ChartData->Days(), before);
}

TEST_P(ChartFile, ImportAsksTwiceBeforeTheFileDialog)
{
    // Neither a No at the first question nor Yes and then No reaches the file dialog.
    for (const std::deque<bool>& answers : {std::deque<bool>{false}, {true, false}}) {
        MessageBox::SetNextAnswers(answers);
        ChooseFromTreeMenu(LeafA1, Find<QAction>("N12"));
    }
    EXPECT_TRUE(requests.empty());
    // The nurse cancels the file dialog, which answers with an empty path.
    chosenFile.clear(); // the nurse cancels the file dialog
    MessageBox::SetNextAnswers({true, true});
    MessageBox::ClearShown();
    ChooseFromTreeMenu(LeafA1, Find<QAction>("N12"));
    EXPECT_EQ(requests.size(), 1u);
    // Only the two questions are shown, and the window still holds A2.
    EXPECT_EQ(MessageBox::ShownTexts().size(), 2); // the two questions only
    EXPECT_EQ(window->session().ChartData->PatientID, QStringLiteral("IDA2"));
}

TEST_P(ChartFile, RefusesTheFileOfAnotherAdmissionAndShowsTheStoredChartAgain)
{
    // Exports A2's chart to chosenFile, so that importing the file onto A1 must be refused.
    ChooseFromTreeMenu(
        {QStringLiteral("在院病人"), QStringLiteral("内科"), QStringLiteral("钱五[A2]")},
        Find<QAction>("N13"));
    const TemperatureDataMap before = StoredDays(QStringLiteral("IDA1"));
    MessageBox::SetNextAnswers({true, true});
    MessageBox::ClearShown();
    ChooseFromTreeMenu(LeafA1, Find<QAction>("N12"));
    // Three texts: the two questions and the refusal.
    ASSERT_EQ(MessageBox::ShownTexts().size(), 3);
    EXPECT_TRUE(MessageBox::ShownTexts().last().contains(QStringLiteral("不是该病人本次住院")));
    EXPECT_EQ(StoredDays(QStringLiteral("IDA1")), before);
    // The window shows A1 again from what is stored.
    EXPECT_EQ(window->session().ChartData->PatientID, QStringLiteral("IDA1"));
    EXPECT_EQ(window->session().ChartData->Days(), before);
}

// A file that declares a document type is refused before any entity of it
// is expanded: one of them would make a chart of 38 MB.
TEST_P(ChartFile, RefusesAFileThatIsNoChart)
{
    const QString damaged = QStringLiteral("此文件已损坏或不是体温单数据文件（");
    // Each file's content comes with the start of the refusal text it must cause.
    std::vector<std::pair<QByteArray, QString>> files{{"not a chart", damaged}};
    for (const test::DoctypeChart& chart :
         test::DoctypeCharts(QStringLiteral("IDA1"), QStringLiteral("A1")))
        files.emplace_back(chart.text, damaged + QStringLiteral("含有文档类型声明DOCTYPE）"));
    const TemperatureDataMap before = StoredDays(QStringLiteral("IDA1"));
    for (const auto& [text, says] : files) {
        QFile file(chosenFile);
        // Truncate keeps a shorter content from leaving bytes of the previous file behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        MessageBox::SetNextAnswers({true, true});
        ChooseFromTreeMenu(LeafA1, Find<QAction>("N12"));
        EXPECT_TRUE(MessageBox::ShownTexts().last().startsWith(says))
            << MessageBox::ShownTexts().last().toStdString();
        EXPECT_EQ(StoredDays(QStringLiteral("IDA1")), before);
        EXPECT_EQ(window->session().ChartData->Days(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ChartFile, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
