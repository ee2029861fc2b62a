/*
 * Exercises the add and modify dialog of the patient list through the fixture's onModal hook. A
 * case installs a lambda that fills the modal dialog's line edits, clicks BtnRegister and rejects
 * the dialog; the case then clicks the tool button that opens it. Results are read from the
 * message boxes shown, from the grid's listed serial numbers and from the rows in
 * tblInPatientInfo. SetUp adds the one section and sets the period to the last 30 days, so
 * patients admitted yesterday fall inside it. Each case runs on every engine AllEngines yields.
 */
#include "PatientListFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kelvaro
{
namespace
{

const QDateTime March7(QDate(2015, 3, 7), QTime(8, 5, 9));

// Extends the patient list fixture with one section, chosen in the filter, and a recent period.
class PatientListRegistrationTest : public test::PatientListFixture
{
protected:
    void SetUp() override
    {
        PatientListFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AddSections({QStringLiteral("内科")});
        // The filter is refilled after the section is added, so that section is in the combo and
        // chosen.
        Page().FillSectionFilter();
        // Patients are added with admission a day before now, which this 30-day period includes.
        SetPeriod(QDate::currentDate().addDays(-30), QDate::currentDate());
    }

    // Fills number and name (and the rest when empty), registers, closes.
    void EnterPatient(const QString& serialNumber, const QString& name)
    {
        // Number and name are copied into the lambda because it runs later, when a button opens
        // the dialog; `this` is captured to record the caption.
        onModal = [=, this](QDialog& dialog) {
            dialog.show();
            shownCaption = dialog.windowTitle();
            dialog.findChild<QLineEdit*>(QStringLiteral("TxtSN"))->setText(serialNumber);
            dialog.findChild<QLineEdit*>(QStringLiteral("TxtName"))->setText(name);
            // Only empty fields are filled, so in the modify dialog a stored age or bed number
            // stays as loaded. For example, the age 40 that AddPatient writes is kept, while an
            // empty add form gets 7.
            for (const char* field : {"TxtAge", "TxtBedNo"}) {
                auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
                if (edit->text().isEmpty())
                    edit->setText(QStringLiteral("7"));
            }
            // One click registers. The dialog is then rejected, so the caller sees it closed
            // without acceptance whether or not the save succeeded.
            dialog.findChild<QPushButton*>(QStringLiteral("BtnRegister"))->click();
            dialog.reject();
            return int(QDialog::Rejected);
        };
    }

    // The dialog's window title, kept to tell the add form from the modify form.
    QString shownCaption;
};

TEST_P(PatientListRegistrationTest, AddingRegistersAndTheListShowsTheNewPatient)
{
    // The apostrophe in the name checks that quoting carries the text into storage unchanged.
    EnterPatient(QStringLiteral("2001"), QStringLiteral("O'Neil"));
    Find<QToolButton>("BtnRefreshList")->click();
    // Clicking BtnRefreshList opened exactly one modal dialog.
    EXPECT_EQ(modalDialogs, 1);
    EXPECT_EQ(shownCaption, QStringLiteral("添加病人信息"));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{"病人信息登记成功!"});
    EXPECT_EQ(Listed(), QStringList{"2001"});
    const Rows stored = Patient(QStringLiteral("2001"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].text(QStringLiteral("Name")), QStringLiteral("O'Neil"));
}

TEST_P(PatientListRegistrationTest, ModifyingChangesTheCurrentPatientAndKeepsHisKey)
{
    AddPatient(QStringLiteral("2001"), QStringLiteral("张三"), QStringLiteral("内科"),
               QDateTime::currentDateTime().addDays(-1));
    AddPatient(QStringLiteral("2002"), QStringLiteral("李四"), QStringLiteral("内科"),
               QDateTime::currentDateTime().addDays(-1));
    // The grid is refreshed first so that both new patients are listed and row 2002 can be
    // selected as the current patient.
    Find<QToolButton>("BtnRefreshPatientList")->click();
    const int row = Listed().indexOf(QStringLiteral("2002"));
    ASSERT_GE(row, 0);
    Find<QTableView>("PatientList")->selectRow(row);

    // The modify form opens on 2002, and the number 2003 is typed over it.
    EnterPatient(QStringLiteral("2003"), QStringLiteral("李四四"));
    Find<QToolButton>("BtnCheckAdvice")->click();
    EXPECT_EQ(shownCaption, QStringLiteral("修改病人信息"));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{"病人信息修改成功!"});
    Rows rows;
    // AddPatient built the key as "ID" plus the first number. Finding 2003 under ID2002 shows that
    // the number changed while the key stayed the same.
    ASSERT_TRUE(db().Select(
        QStringLiteral("select * from tblInPatientInfo where ContentID='ID2002'"), rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(QStringLiteral("SerialNumber")), QStringLiteral("2003"));
    EXPECT_EQ(rows[0].text(QStringLiteral("Name")), QStringLiteral("李四四"));
    // 2001 keeps its single row, so the edit touched only the selected patient.
    EXPECT_EQ(Patient(QStringLiteral("2001")).size(), 1u); // another's number is refused
}

// After 修改 the form shows the patient as now stored, so a second 修改 can
// only change what is typed over him: his admission time stays, and no other
// patient is touched.
TEST_P(PatientListRegistrationTest, AfterAChangeTheFormShowsThePatientAsStored)
{
    const QDateTime admitted = QDateTime::currentDateTime().addDays(-1);
    AddPatient(QStringLiteral("2001"), QStringLiteral("张三"), QStringLiteral("内科"), admitted);
    AddPatient(QStringLiteral("2002"), QStringLiteral("李四"), QStringLiteral("内科"), admitted);
    Find<QToolButton>("BtnRefreshPatientList")->click();
    const int row = Listed().indexOf(QStringLiteral("2002"));
    ASSERT_GE(row, 0);
    Find<QTableView>("PatientList")->selectRow(row);

    QStringList shownAfterChange;
    // Capturing by reference works because the dialog runs inside the click below, while
    // shownAfterChange is still alive.
    onModal = [&](QDialog& dialog) {
        dialog.show();
        const auto edit = [&dialog](const char* name) {
            return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        };
        // Select-all followed by typed keys replaces the text through real key events instead of
        // appending to it.
        const auto retype = [](QLineEdit* field, const QString& text) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, text);
        };
        auto* modify = dialog.findChild<QPushButton*>(QStringLiteral("BtnRegister"));
        retype(edit("TxtName"), QStringLiteral("O'Neil"));
        QTest::mouseClick(modify, Qt::LeftButton);
        // Read right after the first save: the form must now show 2002 with the new name, as
        // stored.
        shownAfterChange = {edit("TxtSN")->text(), edit("TxtName")->text()};
        // The second save changes only the bed number, so the stored name must still be the one
        // from the first save.
        retype(edit("TxtBedNo"), QStringLiteral("9"));
        QTest::mouseClick(modify, Qt::LeftButton);
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(Find<QToolButton>("BtnCheckAdvice"), Qt::LeftButton);
    EXPECT_EQ(shownAfterChange, QStringList({"2002", "O'Neil"}));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList({"病人信息修改成功!", "病人信息修改成功!"}));
    const Rows changed = Patient(QStringLiteral("2002"));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].text(QStringLiteral("Name")), QStringLiteral("O'Neil"));
    EXPECT_EQ(changed[0].text(QStringLiteral("BedNo")), QStringLiteral("9"));
    // The admission time is compared to the minute only.
    EXPECT_EQ(changed[0].dateTime(QStringLiteral("InHospitalDate")).toString("yyyyMMddHHmm"),
              admitted.toString("yyyyMMddHHmm"));
    const Rows other = Patient(QStringLiteral("2001"));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].text(QStringLiteral("Name")), QStringLiteral("张三"));
}

TEST_P(PatientListRegistrationTest, ModifyingWithoutAPatientAsksForOne)
{
    // After the refresh with no rows there is no current patient to modify.
    Find<QToolButton>("BtnRefreshPatientList")->click();
    Find<QToolButton>("BtnCheckAdvice")->click();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{"请选择病人!"});
    // The prompt appears instead of the dialog.
    EXPECT_EQ(modalDialogs, 0);
}

TEST_P(PatientListRegistrationTest, ClosingWithoutSavingStillRefreshesTheList)
{
    // The refresh runs before 2003 is added, so 2003 can only reach the grid through the refresh
    // that follows the dialog.
    Find<QToolButton>("BtnRefreshPatientList")->click();
    AddPatient(QStringLiteral("2003"), QStringLiteral("王五"), QStringLiteral("内科"),
               QDateTime::currentDateTime().addDays(-1));
    // onModal is empty here, so the fixture rejects the dialog unchanged, and the list still shows
    // 2003 afterwards.
    Find<QToolButton>("BtnRefreshList")->click();
    EXPECT_EQ(modalDialogs, 1);
    EXPECT_EQ(Listed(), QStringList{"2003"});
}

INSTANTIATE_TEST_SUITE_P(Engines, PatientListRegistrationTest, test::AllEngines(),
                         test::EngineName);

} // namespace
} // namespace kelvaro
