/*
 * Tests archiving a discharged patient's chart from the administrator's window, and how an
 * archived chart refuses changes. The fixture lists 出院 of 内科 and selects D1. Its helpers read the
 * stored chart document, the archived flag and D1's row straight from the database, so each test
 * compares the state before and after a button. MessageBox answers and onModal handlers are set
 * before each click to stand for the user's choices, and the audit records show who did what. Each
 * suite runs once per engine.
 */
#include "OpenChartFixture.h"

#include "db/ChartArchive.h"
#include "db/Charts.h"
#include "support/AuditRecords.h"
#include "support/TypeText.h"
#include "ui/FileDialog.h"
#include "ward/WardService.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace kelvaro
{
namespace
{

// The administrator's window; 出院 of "内科" listed (the section came after
// start-up filled the filter), the discharged patient D1 selected.
class ArchiveWindow : public test::OpenChartFixture
{
protected:
    ArchiveWindow()
    {
        loginCode = loginPassword = QStringLiteral("admin");
        patients.push_back({QStringLiteral("D1"), QStringLiteral("赵六"), 2});
    }

    void SetUp() override
    {
        OpenChartFixture::SetUp();
        // A skipped engine or a fatal failure in the base set-up leaves no window to work on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ChooseSection(QStringLiteral("内科"));
        auto* status = Find<QComboBox>("CBoxStatus");
        status->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal the list reacts to is emitted by hand.
        Q_EMIT status->activated(1);
        SelectD1();
    }

    void SelectD1()
    {
        const int row = Listed().indexOf(QStringLiteral("D1"));
        // indexOf gives -1 when D1 is not listed, which stops the caller here.
        ASSERT_GE(row, 0);
        Find<QTableView>("PatientList")->selectRow(row);
        // Clears the texts shown so far, so later checks see only those of the next action.
        MessageBox::ClearShown();
    }

    // D1's chart holds a day when he is archived; `storedBefore` is the stored document.
    void ArchiveWithADay()
    {
        // Uses a chart object of its own on the test's connection, separate from the one the
        // window shows.
        _TemperatureData chart(&db());
        WardService ward(db(), QStringLiteral("admin"));
        ASSERT_TRUE(ward.OpenPatientChart(chart, QStringLiteral("IDD1")));
        TemperatureData& day = chart.EditDays()[QStringLiteral("2015-03-08")];
        day.Date = QStringLiteral("2015-03-08");
        day.KB[0] = QStringLiteral("37.5");
        ASSERT_TRUE(chart.SaveChart());
        // Archived after the save, so the stored document holds the day and must then stay byte
        // for byte the same.
        ASSERT_TRUE(ward.Archive(QStringLiteral("IDD1")));
        storedBefore = StoredChart();
        ASSERT_FALSE(storedBefore.isEmpty());
    }

    // What a refused change must leave as it is; empty when he is gone.
    QStringList D1Row()
    {
        const Rows rows = Patient(QStringLiteral("D1"));
        QStringList texts;
        // Zero or several rows give an empty list, which differs from any row captured before.
        if (rows.size() != 1)
            return texts;
        for (const char* column :
             {"Name", "InHospitalSection", "BedNo", "CurrentStatus", "OutHospitalDate"})
            texts << rows.front().text(QString::fromLatin1(column));
        return texts;
    }

    QByteArray StoredChart()
    {
        std::optional<QByteArray> stored;
        // A failed read records a failure and yields an empty array, which never equals a stored
        // document.
        EXPECT_TRUE(ReadChartDocument(db(), QStringLiteral("IDD1"), stored));
        return stored.value_or(QByteArray());
    }

    bool Archived()
    {
        bool archived = false;
        // A failed check records a failure and reads as not archived.
        EXPECT_TRUE(IsArchived(db(), QStringLiteral("IDD1"), archived));
        return archived;
    }

    void Click(const char* button)
    {
        MessageBox::ClearShown();
        Find<QToolButton>(button)->click();
    }

    // The reason dialog: typed, then 确定; an empty reason is asked for again.
    int AnswerReason(QDialog& dialog, const QString& typed)
    {
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("BtnOK"));
        // The first OK, with the reason still empty, must show the prompt; only the second click,
        // after typing, gives the dialog's result.
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(MessageBox::ShownTexts().value(0), QStringLiteral("请输入取消归档的原因!"));
        test::TypeText(dialog.findChild<QLineEdit*>(QStringLiteral("TxtReason")), typed);
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog.result();
    }

    QByteArray storedBefore;
};

TEST_P(ArchiveWindow, ArchivingAndItsUndoingWithARequiredReason)
{
    MessageBox::SetNextAnswers({false});
    Click("BtnArchive");
    // The answer false stands for No.
    EXPECT_FALSE(Archived()); // No is the default and changes nothing

    MessageBox::SetNextAnswers({true});
    Click("BtnArchive");
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({"确认将此病人的病历归档，归档后体温单将不能修改?", "病历归档成功!"}));
    // The question's default button is No, so Enter alone would not archive.
    EXPECT_EQ(MessageBox::ShownBoxes().front().byDefault, MessageBox::Default::No);
    EXPECT_TRUE(MessageBox::ShownBoxes().front().informative.contains(QStringLiteral("D1")));
    EXPECT_TRUE(Archived());
    // Compares the first four '|' fields: user, action and the two ids of the patient.
    EXPECT_EQ(test::AuditRecords(db()).last().section(u'|', 0, 3),
              QStringLiteral("admin|归档|IDD1|D1"));

    // Cancelled: still archived.
    onModal = [](QDialog&) { return int(QDialog::Rejected); };
    // The reason dialog is cancelled, so nothing is undone.
    Click("BtnUndoArchive");
    EXPECT_TRUE(Archived());

    onModal = [this](QDialog& dialog) { return AnswerReason(dialog, QStringLiteral("补录体温")); };
    Click("BtnUndoArchive");
    EXPECT_EQ(MessageBox::ShownTexts().last(), QStringLiteral("取消归档成功!"));
    EXPECT_FALSE(Archived());
    // The typed reason is stored in the audit after the prefix 原因：.
    EXPECT_EQ(test::AuditRecords(db()).last(),
              QStringList({"admin", "取消归档", "IDD1", "D1", "原因：补录体温"}).join(u'|'));
}

// Every change of an archived patient on the list, archiving him again
// included, is refused with the same words, which say why (trying again
// cannot help), and nothing is stored.
TEST_P(ArchiveWindow, ChangesOfAnArchivedPatientAreRefused)
{
    ASSERT_TRUE(WardService(db(), QStringLiteral("admin")).Archive(QStringLiteral("IDD1")));
    const QStringList before = D1Row();
    const auto retypeName = [](QDialog& dialog) {
        dialog.show();
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("TxtName"));
        name->setFocus();
        name->selectAll();
        test::TypeText(name, QStringLiteral("赵七"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnRegister")),
                          Qt::LeftButton);
        return int(QDialog::Rejected);
    };
    // Each case names a button, an optional handler for the dialog it opens, and the texts it must
    // show.
    struct Case {
        const char* button;
        std::function<int(QDialog&)> dialog;
        QStringList shown;
    };
    // Cases with no handler ask a question first, which is answered Yes, and then show
    // ArchivedText. BtnCheckAdvice opens a dialog instead, where the name is retyped and
    // BtnRegister clicked.
    const Case cases[] = {
        {"BtnArchive", {}, {"确认将此病人的病历归档，归档后体温单将不能修改?", ArchivedText()}},
        {"BtnOutHosReturn", {}, {"确认将病人出院回退?", ArchivedText()}},
        {"BtnCalcPrice",
         {},
         {"确认删除选择的病人，删除后病人数据将不能恢复，请确认?", ArchivedText()}},
        {"BtnCheckAdvice", retypeName, {ArchivedText()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // D1 is selected again before each case; a failed selection stops the loop.
        ASSERT_NO_FATAL_FAILURE(SelectD1());
        onModal = c.dialog;
        MessageBox::SetNextAnswers({true});
        Click(c.button);
        EXPECT_EQ(MessageBox::ShownTexts(), c.shown);
        // The refused change leaves the row and the archived flag untouched.
        EXPECT_EQ(D1Row(), before);
        EXPECT_TRUE(Archived());
    }
}

// The entry dialog opens read-only and says so; what is typed there anyway
// is not stored.
TEST_P(ArchiveWindow, AnArchivedChartOpensReadOnlyInTheEntryDialog)
{
    ArchiveWithADay();
    OpenChart(QStringLiteral("D1"));
    MessageBox::ClearShown();
    bool shown = false;
    onModal = [&](QDialog& dialog) {
        shown = true;
        dialog.show(); // as exec() shows it: the day loads, the dialog locks
        auto* save = dialog.findChild<QPushButton*>(QStringLiteral("BtnSave"));
        EXPECT_FALSE(save->isEnabled());
        const auto* patient = dialog.findChild<QLabel*>(QStringLiteral("LbPatient"));
        EXPECT_TRUE(patient->text().contains(QStringLiteral("该病历已归档，只能查看，不能修改")));
        for (const QString& line : patient->text().split(u'\n')) // read whole, not cut off
            EXPECT_LE(patient->fontMetrics().horizontalAdvance(line),
                      patient->contentsRect().width())
                << line.toStdString();
        // The values' fields, not the date picker's own.
        QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
        // Line edits inside a spin box belong to the date picker and are left out of the check.
        edits.removeIf([](QLineEdit* edit) {
            return qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) != nullptr;
        });
        // Without value fields the checks below would pass with nothing checked, so the test fails
        // instead.
        if (edits.empty()) {
            ADD_FAILURE() << "no value fields";
            return int(QDialog::Rejected);
        }
        for (QLineEdit* edit : edits)
            EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
        // Keys sent to a disabled field and a click on a disabled save must store nothing.
        QTest::keyClicks(edits.front(), QStringLiteral("38.5"));
        QTest::mouseClick(save, Qt::LeftButton);
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(Find<QToolButton>("BtnInputData"), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty())
        << MessageBox::ShownTexts().join(u'|').toStdString();
    // The stored document is byte-equal to the one stored at archiving.
    EXPECT_EQ(StoredChart(), storedBefore);
}

// Clearing and importing from the tree's menu are refused alike.
TEST_P(ArchiveWindow, AnArchivedChartIsNeitherClearedNorImported)
{
    ArchiveWithADay();
    OpenChart(QStringLiteral("D1"));
    // A real chart file, so that the import would have something to load if it were not refused.
    const QString file = QDir(fresh.dir()).filePath(QStringLiteral("d1.QDB"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_GT(out.write(storedBefore), 0);
    out.close();
    // Every file dialog answers with that file until the previous handler is put back at the end.
    const FileDialogHandler previous =
        SetFileDialogHandler([&](const FileRequest&) { return file; });
    for (const char* item : {"N8", "N12"}) {
        SCOPED_TRACE(item);
        MessageBox::ClearShown();
        // Two Yes answers get past both questions, so any refusal comes from the archive and not
        // from a No.
        MessageBox::SetNextAnswers({true, true});
        ChooseFromTreeMenu(Leaf(QStringLiteral("D1")), Find<QAction>(item));
        // value() gives an empty string when nothing was shown, so the check fails instead of
        // crashing as last() would.
        EXPECT_EQ(MessageBox::ShownTexts().value(MessageBox::ShownTexts().size() - 1),
                  ArchivedText());
        EXPECT_EQ(StoredChart(), storedBefore);
    }
    SetFileDialogHandler(previous);
}

// A nurse sees neither action.
TEST_P(ArchiveWindow, OnlyTheAdministratorArchives)
{
    // The admin's window is dropped and a new one started for the nurse.
    window.reset();
    loginCode = QStringLiteral("nurse1");
    loginPassword = QStringLiteral("123456");
    Start(loginCode, loginPassword);
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(Find<QToolButton>("BtnArchive")->isHidden());
    EXPECT_TRUE(Find<QToolButton>("BtnUndoArchive")->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveWindow, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
