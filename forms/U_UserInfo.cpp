#include "forms/U_UserInfo.h"

#include "db/Sections.h"
#include "db/Users.h"
#include "ui/FieldFocus.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace kelvaro
{

TF_UserInfo::TF_UserInfo(Database& db, QWidget* parent)
    : ListEditDialog(
          db, UserListStatement(),
          {QStringLiteral("刷新账号列表失败，请重试!"),
           QStringLiteral("账号已经存在，不能重复添加，请确认!"),
           QStringLiteral("添加账号信息失败，请重试!"), QStringLiteral("修改账号信息失败，请重试!"),
           QStringLiteral("确认删除选中的账号?"), QStringLiteral("删除账号信息失败，请重试!"),
           QStringLiteral("删除账号信息成功!")},
          parent)
{
    setObjectName(QStringLiteral("F_UserInfo"));
    setWindowTitle(QStringLiteral("用户信息"));
    UserList = MakeGrid(QStringLiteral("用户信息"), "UserList",
                        {{QStringLiteral("Number"), QStringLiteral("账号"), 150},
                         {QStringLiteral("SectionName"), QStringLiteral("科室"), 120}});
    TxtNumber = new QLineEdit(this);
    TxtNumber->setObjectName(QStringLiteral("TxtNumber"));
    TxtPwd = new QLineEdit(this);
    TxtPwd->setObjectName(QStringLiteral("TxtPwd"));
    TxtPwd->setEchoMode(QLineEdit::Password);
    CBoxSectionList = new QComboBox(this);
    CBoxSectionList->setObjectName(QStringLiteral("CBoxSectionList"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("账号："), TxtNumber);
    fields->addRow(QStringLiteral("密码："), TxtPwd);
    fields->addRow(QStringLiteral("科室："), CBoxSectionList);
    MakeButtons(fields, QSize(360, 460));

    new EnterChain({TxtNumber, TxtPwd, CBoxSectionList, BtnSave}, [this] { BtnSave->click(); });
    connect(UserList, &QueryGrid::doubleClicked, this, &TF_UserInfo::UserListDblClick);
}

void TF_UserInfo::FormShow()
{
    FillSections();
    ListEditDialog::FormShow();
}

// Without sections (or when they cannot be read) the list stays empty and
// accounts are saved with an empty section.
void TF_UserInfo::FillSections()
{
    CBoxSectionList->clear();
    QStringList names;
    if (!ReadSectionNames(db_, names))
        return;
    CBoxSectionList->addItems(names);
    CBoxSectionList->setCurrentIndex(0);
}

void TF_UserInfo::UserListDblClick()
{
    if (!EditCurrentRow())
        return;
    TxtNumber->setText(UserList->CurrentValue(QStringLiteral("Number")).toString());
    TxtNumber->setReadOnly(true); // a new number is a new account, made after 新建
    ShowPasswordKept();
    CBoxSectionList->setCurrentIndex(CBoxSectionList->findText(
        UserList->CurrentValue(QStringLiteral("SectionName")).toString()));
}

void TF_UserInfo::ClearFields()
{
    TxtNumber->clear();
    TxtNumber->setReadOnly(false);
    TxtPwd->clear();
    TxtPwd->setPlaceholderText({});
}

bool TF_UserInfo::FieldsComplete()
{
    std::vector<QLineEdit*> required{TxtNumber};
    if (!Modifying())
        required.push_back(TxtPwd); // a changed account keeps its password when none is typed
    for (QLineEdit* field : required) {
        if (field->text().isEmpty()) {
            field->setFocus();
            return false;
        }
    }
    return true;
}

bool TF_UserInfo::KeyTaken(bool& taken)
{
    return UserNumberTaken(db_, TxtNumber->text(), taken);
}

// The change mode never writes the number: an account keeps its number.
bool TF_UserInfo::Store()
{
    const QString section = CBoxSectionList->currentText();
    if (Modifying())
        return UpdateUser(db_, EditedSerialNo(), TypedPassword(), section);
    return AddUser(db_, TxtNumber->text(), TxtPwd->text(), section);
}

bool TF_UserInfo::Delete(int serialNo, QString&)
{
    return DeleteUser(db_, serialNo);
}

QString TF_UserInfo::CurrentRowText() const
{
    return QStringLiteral("账号：") + UserList->CurrentValue(QStringLiteral("Number")).toString();
}

// Stored passwords are hashes, which nobody can turn back into the password:
// an account being changed shows an empty password field, and keeps its
// password unless a new one is typed there.
void TF_UserInfo::ShowPasswordKept()
{
    TxtPwd->clear();
    TxtPwd->setPlaceholderText(QStringLiteral("不修改密码请留空"));
}

std::optional<QString> TF_UserInfo::TypedPassword() const
{
    if (TxtPwd->text().isEmpty())
        return std::nullopt;
    return TxtPwd->text();
}

} // namespace kelvaro
