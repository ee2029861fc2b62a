/*
 * Builds and runs the dialog that registers a patient or changes one already registered.
 * BuildControls makes the fields once. Each show by the program refills the section list and, when
 * SetModify chose change mode, loads the stored patient. BtnRegisterClick checks the required
 * fields, hands the values from Typed to the ward service to register or change, and reports a
 * refusal through RegisterFailed.
 */
#include "forms/U_AddPatient.h"

#include "db/Patients.h"
#include "db/Sections.h"
#include "ui/FieldFocus.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kelvaro
{

namespace
{

const QString MinuteFormat = QStringLiteral("yyyy-MM-dd HH:mm");

QComboBox* ListBox(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = Named(new QComboBox(parent), name);
    box->addItems(items);
    return box;
}

// The item equal to `text`, or none (an empty text) when no item is.
void SelectItem(QComboBox* box, const QString& text)
{
    // findText gives -1 when no item matches, and index -1 leaves the box with no selection; for
    // example, an age unit 周, which is not among 岁, 月 and 天, shows an empty box.
    box->setCurrentIndex(box->findText(text));
}

// A sex the hospital system sent (其他, 未知) is no item of the dialog's own;
// it is offered as one more, so that changing the bed does not erase it.
void SelectOrOffer(QComboBox* box, const QString& text)
{
    // An empty sex is not added, so the box just shows no selection.
    if (!text.isEmpty() && box->findText(text) < 0)
        box->addItem(text);
    SelectItem(box, text);
}

} // namespace

// The window hints give a title bar without the usual window buttons, so the form is left through
// BtnExit.
TF_AddPatientInfo::TF_AddPatientInfo(Database& db, QString operatorCode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), db_(db),
      operator_(std::move(operatorCode))
{
    setObjectName(QStringLiteral("F_AddPatientInfo"));
    setWindowTitle(QStringLiteral("添加病人信息"));
    BuildControls();
}

void TF_AddPatientInfo::BuildControls()
{
    auto* group = new QGroupBox(QStringLiteral("病人信息"), this);
    TxtSN = Named(new QLineEdit(group), "TxtSN");
    TxtName = Named(new QLineEdit(group), "TxtName");
    CBoxSex = ListBox(group, "CBoxSex", {QStringLiteral("男"), QStringLiteral("女")});
    TxtAge = Named(new QLineEdit(group), "TxtAge");
    CBoxAgeUnit = ListBox(group, "CBoxAgeUnit",
                          {QStringLiteral("岁"), QStringLiteral("月"), QStringLiteral("天")});
    CBoxSectionList = ListBox(group, "CBoxSectionList", {});
    CBoxSectionList->setMinimumWidth(160);
    TxtBedNo = Named(new QLineEdit(group), "TxtBedNo");
    DTInHosDate = Named(new QDateTimeEdit(group), "DTInHosDate");
    DTInHosDate->setDisplayFormat(MinuteFormat);
    DTInHosDate->setCalendarPopup(true);

    auto* age = new QWidget(group);
    auto* ageLayout = new QHBoxLayout(age);
    ageLayout->setContentsMargins(0, 0, 0, 0);
    ageLayout->addWidget(TxtAge, 1);
    ageLayout->addWidget(CBoxAgeUnit);
    auto* grid = new QGridLayout(group);
    const auto addRow = [grid](const QString& label, QWidget* field) {
        // Each call puts its label and field on a new row below those placed so far, so the rows
        // appear in call order.
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(field, row, 1);
    };
    addRow(QStringLiteral("住院号："), TxtSN);
    addRow(QStringLiteral("姓名："), TxtName);
    addRow(QStringLiteral("性别："), CBoxSex);
    addRow(QStringLiteral("年龄："), age);
    addRow(QStringLiteral("科   室："), CBoxSectionList);
    addRow(QStringLiteral("床号："), TxtBedNo);
    addRow(QStringLiteral("入院日期："), DTInHosDate);

    BtnRegister = NamedButton(QStringLiteral("BtnRegister"), QStringLiteral("登记(&R)"), this);
    BtnExit = NamedButton(QStringLiteral("BtnExit"), QStringLiteral("退出(&X)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnRegister);
    buttons->addWidget(BtnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    for (QLineEdit* edit : {TxtSN, TxtName, TxtAge, TxtBedNo})
        SelectTextOnFocus(edit);
    // Lists the fields in the order Enter walks them, ending at the button; the action clicks
    // BtnRegister, so Enter and a mouse click run the same checks.
    new EnterChain({TxtSN, TxtName, CBoxSex, TxtAge, CBoxAgeUnit, CBoxSectionList, TxtBedNo,
                    DTInHosDate, BtnRegister},
                   [this] { BtnRegister->click(); });
    connect(BtnRegister, &QPushButton::clicked, this, &TF_AddPatientInfo::BtnRegisterClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Call this before the dialog is shown, because FormShow reads modify_ when the dialog appears.
void TF_AddPatientInfo::SetModify(const QString& contentID)
{
    modify_ = true;
    contentID_ = contentID;
    setWindowTitle(QStringLiteral("修改病人信息"));
}

void TF_AddPatientInfo::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TF_AddPatientInfo::FormShow()
{
    // Sections come first so that LoadPatient can select the stored section among them. The date
    // starts at now and is replaced by the stored one in change mode.
    FillSections();
    DTInHosDate->setDateTime(QDateTime::currentDateTime());
    if (!modify_)
        return;
    BtnRegister->setText(QStringLiteral("修改(&M)"));
    LoadPatient();
}

// Without sections the list stays empty and saving asks for one.
void TF_AddPatientInfo::FillSections()
{
    QStringList names;
    if (!ReadSectionNames(db_, names))
        return;
    // The list is cleared first so that showing the dialog again does not list each section twice.
    CBoxSectionList->clear();
    CBoxSectionList->addItems(names);
    CBoxSectionList->setCurrentIndex(0);
}

void TF_AddPatientInfo::LoadPatient()
{
    std::optional<PatientRegistration> patient;
    // A failed read warns and leaves the fields as they are; a patient who is not found also
    // leaves them unchanged, but with no message.
    if (!ReadRegistration(db_, contentID_, patient)) {
        MessageBox::Warning(this, QStringLiteral("获取病人基本信息失败!"));
        return;
    }
    if (!patient)
        return;
    TxtSN->setText(patient->SerialNumber);
    TxtName->setText(patient->Name);
    TxtAge->setText(patient->Age);
    TxtBedNo->setText(patient->BedNo);
    SelectItem(CBoxAgeUnit, patient->AgeUnit);
    SelectOrOffer(CBoxSex, patient->Sex);
    SelectItem(CBoxSectionList, patient->InHospitalSection);
    // Cut to the minute the picker shows.
    const QDateTime admitted =
        QDateTime::fromString(patient->InHospitalDate.toString(MinuteFormat), MinuteFormat);
    // A time of 08:15:42 becomes 08:15. An invalid stored date gives an empty string and so no
    // valid time, and the current time is used instead.
    DTInHosDate->setDateTime(admitted.isValid() ? admitted : QDateTime::currentDateTime());
}

bool TF_AddPatientInfo::CheckFields()
{
    // The fields are checked in this order and only the first empty one is reported; sex, age unit
    // and admission date are not checked here.
    const std::pair<QString, QString> required[] = {
        {TxtSN->text(), QStringLiteral("请填写病人住院号!")},
        {TxtName->text(), QStringLiteral("请填写病人姓名!")},
        {TxtAge->text(), QStringLiteral("请填写病人年龄!")},
        {CBoxSectionList->currentText(), QStringLiteral("请填写病人入住科室!")},
        {TxtBedNo->text(), QStringLiteral("请填写病人床号!")},
    };
    for (const auto& [text, message] : required) {
        if (text.isEmpty()) {
            MessageBox::Information(this, message);
            return false;
        }
    }
    return true;
}

// A change shows the patient as now stored: the form stays his, and an
// emptied one would let the next 修改 overwrite him with someone else.
void TF_AddPatientInfo::BtnRegisterClick()
{
    if (!CheckFields())
        return;
    // A successful registration empties the form for the next patient. A failed registration or a
    // failed change keeps what was typed, so the nurse can try again.
    if (!modify_ && InsertPatient())
        ClearFields();
    else if (modify_ && UpdatePatient())
        LoadPatient();
}

PatientRegistration TF_AddPatientInfo::Typed() const
{
    // The values go in the order PatientRegistration takes them: serial number, name, sex, age,
    // age unit, section, bed number, admission date.
    return {TxtSN->text(),
            TxtName->text(),
            CBoxSex->currentText(),
            TxtAge->text(),
            CBoxAgeUnit->currentText(),
            CBoxSectionList->currentText(),
            TxtBedNo->text(),
            DTInHosDate->dateTime()};
}

// Admission numbers stay unique over every registered patient, discharged
// ones included.
bool TF_AddPatientInfo::InsertPatient()
{
    // A new WardService is made for each call with the operator code; on failure it gives why
    // through refusal() and reason.
    WardService ward(db_, operator_);
    QString contentID, reason;
    if (!ward.Register(Typed(), contentID, &reason))
        return RegisterFailed(ward.refusal(), reason);
    MessageBox::Information(this, QStringLiteral("病人信息登记成功!"));
    return true;
}

bool TF_AddPatientInfo::UpdatePatient()
{
    WardService ward(db_, operator_);
    QString reason;
    if (!ward.Change(contentID_, Typed(), &reason))
        return RegisterFailed(ward.refusal(), reason);
    MessageBox::Information(this, QStringLiteral("病人信息修改成功!"));
    return true;
}

// A taken number and an archived record are said alone: trying again cannot help.
bool TF_AddPatientInfo::RegisterFailed(WardRefusal refusal, const QString& reason)
{
    if (refusal == WardRefusal::NumberTaken || refusal == WardRefusal::Archived)
        MessageBox::Information(this, reason);
    else
        MessageBox::Warning(this, QStringLiteral("登记病人信息失败，请重试!"), reason);
    return false;
}

void TF_AddPatientInfo::ClearFields()
{
    for (QLineEdit* edit : {TxtSN, TxtName, TxtAge, TxtBedNo})
        edit->clear();
    // Each box returns to its first item (男, 岁 and the first section); a sex added by
    // SelectOrOffer stays in the list.
    for (QComboBox* box : {CBoxSex, CBoxAgeUnit, CBoxSectionList})
        box->setCurrentIndex(0);
    DTInHosDate->setDateTime(QDateTime::currentDateTime());
}

} // namespace kelvaro
