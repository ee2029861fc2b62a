/*
 * Drives the patient registration dialog TF_AddPatientInfo on a fresh database of each engine. The
 * fixture seeds two sections. Open() creates the dialog for adding, or for changing when given a
 * ContentID, and shows it. Fill and Register set widgets by object name and click the register
 * button, and Stored() reads tblInPatientInfo back for comparison through Read and operator==.
 * Message boxes are scripted through the messages member and checked via MessageBox::ShownTexts,
 * which tests clear with ClearShown before each phase they check.
 */
#include "db/Engines.h"

#include "db/Dialect.h"
#include "forms/U_AddPatient.h"
#include "support/RivalRegistration.h"
#include "support/ScriptedMessages.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace kelvaro
{
namespace
{

// Has seconds, so the change test can show the picker dropping them while the stored row keeps
// them.
const QDateTime Admitted(QDate(2015, 3, 7), QTime(8, 5, 9));

// All fields are text, age included, so a non-numeric age such as "abc" can be entered and
// compared.
struct Patient {
    QString SerialNumber, Name, Sex, Age, AgeUnit, InHospitalSection, BedNo;
};

// Zhang's section 外科 differs from the dialog's default 内科, so reopening the record shows the
// stored section rather than the default.
const Patient Zhang{"1001", "张三", "女", "45", "岁", "外科", "12"};
const Patient Li{"2002", "李四", "男", "30", "岁", "内科", "3"};

class AddPatientTest : public kelvaro::test::EngineTest<>
{
protected:
    // Inserted in this order; the dialog's default section checked later is 内科.
    void SetUpFixture() override
    {
        for (const char* section : {"内科", "外科"})
            ASSERT_TRUE(db().Exec(QStringLiteral("insert into tblSectionInfo(SectionName) "
                                                 "values('%1')")
                                      .arg(QString::fromUtf8(section))));
    }

    // With a ContentID, SetModify loads that record before the dialog is shown. The caller owns
    // the dialog, which closes when the test ends.
    std::unique_ptr<TF_AddPatientInfo> Open(const QString& contentID = {})
    {
        auto dialog = std::make_unique<TF_AddPatientInfo>(db(), QStringLiteral("nurse1"));
        if (!contentID.isEmpty())
            dialog->SetModify(contentID);
        dialog->show();
        return dialog;
    }

    // Non-fatal, so a test reports every missing widget name instead of stopping at the first.
    template <class Field> static Field* Find(QDialog& dialog, const char* name)
    {
        auto* field = dialog.findChild<Field*>(name);
        EXPECT_NE(field, nullptr) << name;
        return field;
    }

    // Sets values directly rather than by typing; combo boxes are set by their shown text and the
    // date picker to Admitted.
    static void Fill(QDialog& dialog, const Patient& p)
    {
        Find<QLineEdit>(dialog, "TxtSN")->setText(p.SerialNumber);
        Find<QLineEdit>(dialog, "TxtName")->setText(p.Name);
        Find<QComboBox>(dialog, "CBoxSex")->setCurrentText(p.Sex);
        Find<QLineEdit>(dialog, "TxtAge")->setText(p.Age);
        Find<QComboBox>(dialog, "CBoxAgeUnit")->setCurrentText(p.AgeUnit);
        Find<QComboBox>(dialog, "CBoxSectionList")->setCurrentText(p.InHospitalSection);
        Find<QLineEdit>(dialog, "TxtBedNo")->setText(p.BedNo);
        Find<QDateTimeEdit>(dialog, "DTInHosDate")->setDateTime(Admitted);
    }

    static void Register(QDialog& dialog) { Find<QPushButton>(dialog, "BtnRegister")->click(); }

    // Uses one dialog for both patients, relying on the form being emptied after each successful
    // registration.
    static void RegisterZhangAndLi(QDialog& dialog)
    {
        for (const Patient& patient : {Zhang, Li}) {
            Fill(dialog, patient);
            Register(dialog);
        }
    }

    // Ordered by SerialNo, not by SerialNumber, so a row keeps its place when its number changes:
    // rows[0] is still Zhang after he becomes 3003.
    Rows Stored()
    {
        Rows rows;
        EXPECT_TRUE(
            db().Select(QStringLiteral("select * from tblInPatientInfo order by SerialNo"), rows));
        return rows;
    }

    static Patient Read(const Row& row)
    {
        return {row.text("SerialNumber"), row.text("Name"),    row.text("Sex"),
                row.text("Age"),          row.text("AgeUnit"), row.text("InHospitalSection"),
                row.text("BedNo")};
    }

    test::ScriptedMessages messages;
};

// With operator== and PrintTo, EXPECT_EQ can compare Patients and print a mismatch as the fields
// joined by '|'.
bool operator==(const Patient& a, const Patient& b)
{
    return std::tie(a.SerialNumber, a.Name, a.Sex, a.Age, a.AgeUnit, a.InHospitalSection,
                    a.BedNo) ==
           std::tie(b.SerialNumber, b.Name, b.Sex, b.Age, b.AgeUnit, b.InHospitalSection, b.BedNo);
}

void PrintTo(const Patient& p, std::ostream* os)
{
    *os << QStringList{p.SerialNumber,      p.Name, p.Sex, p.Age, p.AgeUnit,
                       p.InHospitalSection, p.BedNo}
               .join('|')
               .toStdString();
}

// Each click must show only the message of the first empty required field, in screen order. The
// section combo is cleared first because it starts on 内科. Each field then gets a single blank and
// the next one is expected; sex and age unit are never asked for.
TEST_P(AddPatientTest, RequiredFieldsAreAskedForInScreenOrder)
{
    auto dialog = Open();
    Find<QComboBox>(*dialog, "CBoxSectionList")->setCurrentIndex(-1);
    const std::pair<const char*, const char*> steps[] = {
        {"TxtSN", "请填写病人住院号!"},  {"TxtName", "请填写病人姓名!"},
        {"TxtAge", "请填写病人年龄!"},   {"CBoxSectionList", "请填写病人入住科室!"},
        {"TxtBedNo", "请填写病人床号!"},
    };
    for (const auto& [field, message] : steps) {
        MessageBox::ClearShown();
        Register(*dialog);
        EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QString::fromUtf8(message)});
        // A blank is content.
        if (auto* edit = dialog->findChild<QLineEdit*>(field))
            edit->setText(QStringLiteral(" "));
        else
            Find<QComboBox>(*dialog, field)->setCurrentIndex(0);
    }
    // Five refusals, nothing stored; the sixth click, with every field holding at least a blank,
    // stores one row.
    EXPECT_TRUE(Stored().empty());
    Register(*dialog);
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_P(AddPatientTest, RegistersAndEmptiesTheFormForTheNextPatient)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("添加病人信息"));
    EXPECT_EQ(Find<QComboBox>(*dialog, "CBoxSectionList")->currentText(), QStringLiteral("内科"));
    Fill(*dialog, Zhang);
    Register(*dialog);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("病人信息登记成功!")});

    Rows rows = Stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Read(rows[0]), Zhang);
    EXPECT_EQ(rows[0].dateTime("InHospitalDate"), Admitted);
    EXPECT_EQ(rows[0].text("CurrentStatus"), QStringLiteral("1"));
    EXPECT_TRUE(rows[0].isNull("OutHospitalDate"));
    // The new key is 32 upper-case hexadecimal characters.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(rows[0].text("ContentID")).hasMatch());

    // After success the dialog stays open for the next patient: edits are empty, the combos are
    // back to 男, 岁 and 内科, and the picker is within a minute of now.
    EXPECT_TRUE(dialog->isVisible());
    for (const char* edit : {"TxtSN", "TxtName", "TxtAge", "TxtBedNo"})
        EXPECT_TRUE(Find<QLineEdit>(*dialog, edit)->text().isEmpty()) << edit;
    EXPECT_EQ(Find<QComboBox>(*dialog, "CBoxSex")->currentText(), QStringLiteral("男"));
    EXPECT_EQ(Find<QComboBox>(*dialog, "CBoxAgeUnit")->currentText(), QStringLiteral("岁"));
    EXPECT_EQ(Find<QComboBox>(*dialog, "CBoxSectionList")->currentText(), QStringLiteral("内科"));
    EXPECT_LE(Find<QDateTimeEdit>(*dialog, "DTInHosDate")
                  ->dateTime()
                  .secsTo(QDateTime::currentDateTime()),
              60);

    // A non-numeric age is stored as entered.
    Fill(*dialog, {"1002", "李四", "男", "abc", "月", "内科", "3"});
    Register(*dialog);
    rows = Stored();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].text("Age"), QStringLiteral("abc"));
    // Each registration gets its own key.
    EXPECT_NE(rows[0].text("ContentID"), rows[1].text("ContentID"));
}

TEST_P(AddPatientTest, RefusesANumberTakenByADischargedPatient)
{
    // The old holder of 1001 is discharged, with status 2 and a discharge date, yet the number
    // still may not be reused.
    ASSERT_TRUE(db().Exec(QStringLiteral(
        "insert into tblInPatientInfo(ContentID,SerialNumber,Name,InHospitalDate,"
        "OutHospitalDate,CurrentStatus) values('OLD','1001','王五','2015-01-01 08:00:00',"
        "'2015-01-09 10:00:00',2)")));
    auto dialog = Open();
    Fill(*dialog, Zhang);
    Register(*dialog);
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{QStringLiteral("住院号已经占用，不能重复使用，请确认!")});
    EXPECT_EQ(Stored().size(), 1u);
    // After the refusal the form keeps what was entered, and the row count shows nothing was
    // added.
    EXPECT_EQ(Find<QLineEdit>(*dialog, "TxtName")->text(), Zhang.Name);
}

TEST_P(AddPatientTest, ModificationKeepsTheKey)
{
    auto adding = Open();
    RegisterZhangAndLi(*adding);
    // rows[0] is Zhang, as he was registered first.
    const QString key = Stored()[0].text("ContentID");

    MessageBox::ClearShown();
    auto dialog = Open(key);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改病人信息"));
    EXPECT_EQ(Find<QPushButton>(*dialog, "BtnRegister")->text(), QStringLiteral("修改(&M)"));
    EXPECT_EQ(Find<QLineEdit>(*dialog, "TxtSN")->text(), Zhang.SerialNumber);
    EXPECT_EQ(Find<QComboBox>(*dialog, "CBoxSex")->currentText(), Zhang.Sex);
    // The section comes from the stored row, 外科, not from the default.
    EXPECT_EQ(Find<QComboBox>(*dialog, "CBoxSectionList")->currentText(), QStringLiteral("外科"));
    // The picker gets the stored time cut to the minute.
    EXPECT_EQ(Find<QDateTimeEdit>(*dialog, "DTInHosDate")->dateTime(),
              QDateTime(Admitted.date(), QTime(8, 5)));

    const Patient changed{"3003", "张三丰", "男", "46", "月", "内科", "7"};
    Fill(*dialog, changed);
    Register(*dialog);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("病人信息修改成功!")});
    const Rows rows = Stored();
    ASSERT_EQ(rows.size(), 2u);
    // Same key and same row; every field is replaced and the status stays 1.
    EXPECT_EQ(rows[0].text("ContentID"), key);
    EXPECT_EQ(Read(rows[0]), changed);
    EXPECT_EQ(rows[0].text("CurrentStatus"), QStringLiteral("1"));
    // Unlike after an add, the form is not emptied after a change; it shows the values just
    // stored.
    EXPECT_EQ(Find<QLineEdit>(*dialog, "TxtSN")->text(), changed.SerialNumber); // as stored now
}

// Neither a change nor a registration takes a number another patient holds,
// also when that patient was registered a moment ago on another workstation
// and is not yet visible to the check.
TEST_P(AddPatientTest, ANumberHeldByAnotherPatientIsRefused)
{
    auto adding = Open();
    RegisterZhangAndLi(*adding);
    const Rows before = Stored();
    ASSERT_EQ(before.size(), 2u);

    MessageBox::ClearShown();
    // Opens Li's row and tries to give it Zhang's number; Li's row must keep 2002.
    auto changing = Open(before[1].text("ContentID"));
    Patient taking = Li;
    taking.SerialNumber = Zhang.SerialNumber;
    Fill(*changing, taking);
    Register(*changing);
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{QStringLiteral("住院号已经占用，不能重复使用，请确认!")});
    EXPECT_EQ(Read(Stored()[1]).SerialNumber, QStringLiteral("2002"));

    MessageBox::ClearShown();
    // A separate connection opened with fresh.settings() registers R100 and must be holding it
    // before the dialog tries; Finish ends it after the click.
    test::RivalRegistration rival(fresh.settings(), QStringLiteral("R100"), db());
    ASSERT_TRUE(rival.Holding());
    Fill(*adding, {"", "王五", "男", "50", "岁", "内科", "5"});
    // Typed in lower case, yet it clashes with the rival's R100.
    QTest::keyClicks(Find<QLineEdit>(*adding, "TxtSN"), QStringLiteral("r100"));
    QTest::mouseClick(Find<QPushButton>(*adding, "BtnRegister"), Qt::LeftButton);
    EXPECT_TRUE(rival.Finish());
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{QStringLiteral("住院号已经占用，不能重复使用，请确认!")});
    // Zhang, Li and the rival's row; no row for 王五, whose fields stay in the form.
    EXPECT_EQ(Stored().size(), 3u);
    EXPECT_EQ(Find<QLineEdit>(*adding, "TxtName")->text(), QStringLiteral("王五"));
}

// The hospital system also sends 其他 and 未知, which the dialog itself does
// not offer: a change of the bed keeps them.
TEST_P(AddPatientTest, ASexTheDialogDoesNotOfferIsKeptOnModification)
{
    auto adding = Open();
    Fill(*adding, Zhang);
    Register(*adding);
    // Set by SQL because the dialog's sex list has no 未知.
    ASSERT_TRUE(db().Exec(QStringLiteral("update tblInPatientInfo set Sex='未知'")));

    auto dialog = Open(Stored()[0].text("ContentID"));
    // The combo shows the stored value although the dialog does not offer it, and registering a
    // bed change writes it back unchanged.
    EXPECT_EQ(Find<QComboBox>(*dialog, "CBoxSex")->currentText(), QStringLiteral("未知"));
    Find<QLineEdit>(*dialog, "TxtBedNo")->setText(QStringLiteral("8"));
    Register(*dialog);
    EXPECT_EQ(Stored()[0].text("Sex"), QStringLiteral("未知"));
    EXPECT_EQ(Stored()[0].text("BedNo"), QStringLiteral("8"));
}

TEST_P(AddPatientTest, APatientWhoseSectionIsGoneMustBeGivenOne)
{
    auto adding = Open();
    Fill(*adding, Zhang);
    Register(*adding);
    // The section is removed after registration, so the reopened record has no matching entry and
    // an empty section combo.
    ASSERT_TRUE(db().Exec(QStringLiteral("delete from tblSectionInfo where SectionName='外科'")));

    MessageBox::ClearShown();
    auto dialog = Open(Stored()[0].text("ContentID"));
    EXPECT_TRUE(Find<QComboBox>(*dialog, "CBoxSectionList")->currentText().isEmpty());
    Register(*dialog);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("请填写病人入住科室!")});
}

TEST_P(AddPatientTest, AQuoteTypedIsStoredAndFoundAsTyped)
{
    // Every text field holds a quote; it must be stored as typed, matched by the duplicate check
    // and loaded again for a change.
    const Patient quoted{"A'1", "O'Brien", "男", "3'", "岁", "内科", "b'2"};
    auto dialog = Open();
    Fill(*dialog, quoted);
    Register(*dialog);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Read(Stored()[0]), quoted);

    MessageBox::ClearShown();
    Fill(*dialog, quoted);
    Register(*dialog);
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList{QStringLiteral("住院号已经占用，不能重复使用，请确认!")});

    auto modifying = Open(Stored()[0].text("ContentID"));
    EXPECT_EQ(Find<QLineEdit>(*modifying, "TxtName")->text(), quoted.Name);
}

TEST_P(AddPatientTest, ADatabaseFailureKeepsTheFields)
{
    auto dialog = Open();
    // With the table renamed away, the insert fails: the failure message appears and the fields
    // are kept.
    ASSERT_TRUE(db().Exec(QStringLiteral("alter table tblInPatientInfo rename to tblGone")));
    Fill(*dialog, Zhang);
    Register(*dialog);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("登记病人信息失败，请重试!")});
    EXPECT_EQ(Find<QLineEdit>(*dialog, "TxtSN")->text(), Zhang.SerialNumber);

    MessageBox::ClearShown();
    // The lookup fails on the missing table, so any key shows the load failure.
    auto modifying = Open(QStringLiteral("ANY"));
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("获取病人基本信息失败!")});
}

TEST_P(AddPatientTest, EnterWalksTheFieldsAndRegistersAtTheEnd)
{
    auto dialog = Open();
    Fill(*dialog, Zhang);
    // Enter moves focus along this chain, starting from TxtSN. A focus proxy is accepted because a
    // composite widget may pass focus to an inner one.
    const char* chain[] = {"TxtName",         "CBoxSex",  "TxtAge",      "CBoxAgeUnit",
                           "CBoxSectionList", "TxtBedNo", "DTInHosDate", "BtnRegister"};
    Find<QLineEdit>(*dialog, "TxtSN")->setFocus();
    for (const char* next : chain) {
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        auto* expected = Find<QWidget>(*dialog, next);
        QWidget* focus = dialog->focusWidget();
        EXPECT_TRUE(focus == expected || focus == expected->focusProxy()) << next;
    }
    // Enter on the fields only moved focus; the final Enter on the register button stores the row.
    EXPECT_TRUE(Stored().empty());
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Stored().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, AddPatientTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
