#include "OpenChartFixture.h"
#include "support/AuditRecords.h"

#include "chart/ChartRow.h"
#include "db/Dialect.h"
#include "db/PatientLifecycle.h"
#include "forms/U_EditData.h"
#include "forms/U_EditOption.h"
#include "model/ChartDocument.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace kelvaro
{
namespace
{

// A window after start-up on its chart page, its tree holding a patient in
// hospital and one discharged; modal dialogs handed to `onModal` instead of run.
class Entry : public test::OpenChartFixture
{
protected:
    Entry() { patients.push_back({QStringLiteral("A2"), QStringLiteral("钱五"), 2}); }

    void ClickEntry() { QTest::mouseClick(Find<QToolButton>("BtnInputData"), Qt::LeftButton); }

    QStringList Shown() const { return screen.modalDialogs.mid(1); } // after the login
};

// Each case leaves the window worse off than the one before.
TEST_P(Entry, IsRefusedForADischargedPatientAndWithoutAnOpenOne)
{
    const struct {
        const char* what;
        std::function<void()> before;
        const char* message;
    } cases[] = {
        {"no patient", [] {}, "没有发现病人信息，不能录入体温单数据!"},
        {"discharged", [this] { Open(Leaf("A2")); }, "出院病人的体温单信息不允许修改!"},
        {"no chart manager (start-up gave up)", [this] { window->session().ChartData.reset(); },
         "没有发现病人信息，不能录入体温单数据!"},
    };
    for (const auto& [what, before, message] : cases) {
        SCOPED_TRACE(what);
        before();
        MessageBox::ClearShown();
        ClickEntry();
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QString::fromUtf8(message)});
        EXPECT_TRUE(Shown().isEmpty());
    }
}

// The dialog saves into the chart on view: it holds the day from the save on,
// and the page shows it once the dialog closes.
TEST_P(Entry, TheChartHoldsWhatTheDialogStoredAndShowsItOnceItCloses)
{
    Open(Leaf("A1"));
    const QImage emptyWeek = Find<QLabel>("Image")->pixmap().toImage();
    onModal = [this](QDialog& dialog) {
        dialog.show(); // opens on the admission day
        EXPECT_TRUE(window->session().ChartData->Days().empty());
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("TxtYB1")),
                         QStringLiteral("38.5"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnSave")),
                          Qt::LeftButton);
        EXPECT_EQ(window->session().ChartData->Days().size(), 1u);
        return int(QDialog::Rejected);
    };
    ClickEntry();

    EXPECT_EQ(Shown(), QStringList{QStringLiteral("F_EditData")});
    const TemperatureDataMap& days = window->session().ChartData->Days();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days.at(QStringLiteral("2015-03-07")).YB[0], QStringLiteral("38.5"));
    EXPECT_EQ(days.at(QStringLiteral("2015-03-07")).OperationLog.at(0).Operator,
              QStringLiteral("nurse1"));
    ChartRow row;
    ASSERT_TRUE(ReadChartRow(window->session().DBConnect, QStringLiteral("IDA1"), row, nullptr));
    EXPECT_EQ(window->session().ChartData->GetDocumentText(), row.document);
    EXPECT_NE(Find<QLabel>("Image")->pixmap().toImage(), emptyWeek); // the week was drawn again
}

// The audit keeps, under the nurse and with the patient, that she opened his
// chart and saved a day in it.
TEST_P(Entry, TheAuditKeepsTheChartOpenedAndTheDaySaved)
{
    Open(Leaf("A1"));
    onModal = [](QDialog& dialog) {
        dialog.show();
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("TxtYB1")),
                         QStringLiteral("38.5"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnSave")),
                          Qt::LeftButton);
        return int(QDialog::Rejected);
    };
    ClickEntry();

    EXPECT_EQ(
        test::AuditRecords(db()).mid(2), // after the start's password hashing and the login
        QStringList({"nurse1|打开体温单|IDA1|A1|", "nurse1|保存体温数据|IDA1|A1|2015-03-07 录入"}));
}

// Another workstation deleted the patient while his chart was on view. The
// nurse's save says so, writes nothing and closes the dialog; the chart page
// then shows no chart.
TEST_P(Entry, ASaveIntoADeletedPatientsChartFailsAndClosesTheChart)
{
    Open(Leaf("A1"));
    ASSERT_TRUE(DeletePatient(db(), QStringLiteral("IDA1")));
    bool closed = false;
    onModal = [&](QDialog& dialog) {
        dialog.show();
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("TxtYB1")),
                         QStringLiteral("38.5"));
        MessageBox::ClearShown();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnSave")),
                          Qt::LeftButton);
        EXPECT_EQ(MessageBox::ShownTexts(),
                  QStringList{QStringLiteral("此病人已被删除，不能保存!")});
        closed = dialog.isHidden();
        return dialog.result();
    };
    ClickEntry();

    EXPECT_TRUE(closed);
    ChartRow row;
    ASSERT_TRUE(ReadChartRow(db(), QStringLiteral("IDA1"), row, nullptr));
    EXPECT_FALSE(row.found);
    EXPECT_TRUE(window->session().ChartData->PatientID.isEmpty());
    QImage empty(QSize(800, 1150), QImage::Format_RGB32);
    empty.fill(Qt::white);
    EXPECT_EQ(Find<QLabel>("Image")->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              empty);
    MessageBox::ClearShown();
    ClickEntry();
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{QStringLiteral("没有发现病人信息，不能录入体温单数据!")});
}

TEST_P(Entry, ClosingWithoutSavingKeepsTheChartAsItWas)
{
    Open(Leaf("A1"));
    const QByteArray before = window->session().ChartData->GetDocumentText();
    ClickEntry();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("F_EditData")});
    EXPECT_EQ(window->session().ChartData->GetDocumentText(), before);
}

TEST_P(Entry, TheOptionMenuOpensTheOptionDialog)
{
    Find<QAction>("N14")->trigger();
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("F_EditOption")});
}

INSTANTIATE_TEST_SUITE_P(Engines, Entry, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
