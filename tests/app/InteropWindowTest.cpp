/*
 * Drives the window against real counterparts and checks what it then shows. The ADT test starts
 * the listener process on the fixture's fresh home, has a node script send five HL7 messages to
 * it, stops it, and only then starts the window on that same database to read its patient list and
 * tree. The FHIR tests open a chart through their fixture, and a scripted file dialog supplies the
 * export path. The administrator variant checks the save request, the Bundle written and the
 * message for an unwritable path, and the nurse variant checks that the menu hides the action.
 */
#include "OpenChartFixture.h"
#include "support/InteropTools.h"

#include "ScriptedFileDialog.h"

#include <QJsonObject>
#include <QTemporaryDir>

namespace kelvaro
{
namespace
{

using test::Outcome;

// Admissions sent by the hospital system over MLLP, with npm's simple-hl7,
// to the real listener on the window's own database, show in the window.
class AdtWindowTest : public test::StartupFixture
{
};

TEST_P(AdtWindowTest, AdmittedTransferredAndDischargedPatientsShowInListAndTree)
{
    test::AdtListener listener;
    // The listener writes into fresh.dir(), which is the home the window opens at Start below, so
    // the messages must be stored before the window reads them.
    ASSERT_TRUE(listener.Start(fresh.dir()));
    const QDateTime admitted = QDateTime::currentDateTime().addDays(-2);
    const QJsonArray messages = {
        test::Admit("W1", "H900", "赵", "六", "心内科", "7", admitted),
        test::Admit("W2", "H901", "钱", "七", "内科", "8", admitted),
        test::Admit("W3", "H902", "孙", "八", "内科", "9", admitted),
        QJsonObject{{"event", "A02"},
                    {"control", "W4"},
                    {"serial", "H901"},
                    {"section", "心内科"},
                    {"bed", "2"}},
        QJsonObject{
            {"event", "A03"},
            {"control", "W5"},
            {"serial", "H902"},
            {"discharged", QDateTime::currentDateTime().addSecs(-60).toString("yyyyMMddHHmm")}},
    };
    QTemporaryDir work;
    // The script gets the listener's port and the JSON list written into the temporary directory,
    // and it also runs in that directory.
    const Outcome sent = test::RunNode(
        QStringLiteral("send-adt.js"),
        {listener.port,
         test::WriteMessageList(work.filePath(QStringLiteral("messages.json")), messages)},
        work.path());
    EXPECT_EQ(sent.exitCode, 0) << sent;
    // The script's output must hold one "AA\t" (HL7 application accept) for each of the five
    // messages.
    EXPECT_EQ(sent.out.count(QStringLiteral("AA\t")), 5) << sent;
    // The listener is stopped with SIGTERM and must exit with 0 before the window starts on the
    // same database.
    EXPECT_EQ(listener.Stop().exitCode, 0);

    Start();
    ASSERT_TRUE(Ready());
    QStringList listed;
    // The model is read by column name, so the check does not depend on column order.
    const auto* list = static_cast<const QSqlQueryModel*>(Find<QTableView>("PatientList")->model());
    for (int row = 0; row < list->rowCount(); ++row)
        listed << list->record(row).value(QStringLiteral("SerialNumber")).toString();
    listed.sort();
    // H902 was discharged by the A03 message, so only H900 and H901 stay in the list.
    EXPECT_EQ(listed, QStringList({"H900", "H901"}));

    QStringList leaves;
    // Each path is built from three levels: status root, then section, then patient, for example
    // "在院病人/心内科/钱七[H901]".
    for (int top = 0; top < Find<QTreeWidget>("PatientTreeView")->topLevelItemCount(); ++top) {
        const QTreeWidgetItem* root = Find<QTreeWidget>("PatientTreeView")->topLevelItem(top);
        for (int s = 0; s < root->childCount(); ++s)
            for (int p = 0; p < root->child(s)->childCount(); ++p)
                leaves << root->text(0) + u'/' + root->child(s)->text(0) + u'/' +
                              root->child(s)->child(p)->text(0);
    }
    leaves.sort();
    // The A02 message moved H901 to 心内科. The discharged H902 keeps its admission section 内科.
    EXPECT_EQ(leaves, QStringList({"出院病人/内科/孙八[H902]", "在院病人/心内科/赵六[H900]",
                                   "在院病人/心内科/钱七[H901]"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, AdtWindowTest, test::AllEngines(), test::EngineName);

// "导出FHIR数据" on a patient of the tree writes the Bundle where the file
// dialog says; only the administrator is offered it.
class FhirMenuTest : public test::OpenChartFixture
{
protected:
    void SetUp() override
    {
        OpenChartFixture::SetUp();
        // The scripted dialog returns this path, which lies in the temporary directory of this
        // test.
        dialogs.chosenFile = dir.filePath(QStringLiteral("A1.json"));
    }

    const QStringList leaf = Leaf(QStringLiteral("A1"));
    QTemporaryDir dir;
    test::ScriptedFileDialog dialogs;
};

class FhirMenuAsAdmin : public FhirMenuTest
{
protected:
    // This runs in the constructor because the fixture's SetUp, which logs in, runs after it.
    FhirMenuAsAdmin() { loginCode = loginPassword = QStringLiteral("admin"); }
};

TEST_P(FhirMenuAsAdmin, WritesTheBundleOfTheChosenPatient)
{
    ChooseFromTreeMenu(leaf, Find<QAction>("N15"));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    const FileRequest& request = dialogs.requests.front();
    EXPECT_EQ(request.mode, FileRequest::Mode::Save);
    EXPECT_EQ(request.filter, QStringLiteral("FHIR数据文件(*.json)"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("json"));
    // The suggested file name is the patient's name followed by the serial in brackets.
    EXPECT_EQ(request.fileName, QStringLiteral("王一[A1]"));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("FHIR数据导出成功!")});
    QFile file(dialogs.chosenFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject bundle = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(bundle[QStringLiteral("type")], QStringLiteral("transaction"));
    const QJsonObject patient =
        bundle[QStringLiteral("entry")][0][QStringLiteral("resource")].toObject();
    EXPECT_EQ(patient[QStringLiteral("identifier")][0][QStringLiteral("value")],
              QStringLiteral("A1"));
    EXPECT_EQ(patient[QStringLiteral("name")][0][QStringLiteral("text")], QStringLiteral("王一"));

    // The "missing" subdirectory does not exist, so the write fails. The expected message is
    // checked only by its prefix.
    dialogs.chosenFile = dir.filePath(QStringLiteral("missing/A1.json"));
    MessageBox::ClearShown();
    ChooseFromTreeMenu(leaf, Find<QAction>("N15"));
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::ShownTexts().first().startsWith(QStringLiteral("不能写入文件")));
}

INSTANTIATE_TEST_SUITE_P(Engines, FhirMenuAsAdmin, test::AllEngines(), test::EngineName);

TEST_P(FhirMenuTest, IsNotOfferedToANurse)
{
    // No login is set here, so this is the fixture's nurse login. Her popup shows N8 but hides
    // N15.
    RightClickNode(Node(leaf));
    ASSERT_TRUE(Find<QMenu>("AdvPopupMenu3")->isVisible());
    EXPECT_TRUE(Find<QAction>("N8")->isVisible());
    EXPECT_FALSE(Find<QAction>("N15")->isVisible());
    // The popup is closed so that it does not stay open after the test.
    Find<QMenu>("AdvPopupMenu3")->close();
}

INSTANTIATE_TEST_SUITE_P(Engines, FhirMenuTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
