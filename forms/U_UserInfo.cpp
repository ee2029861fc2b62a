#include "forms/U_UserInfo.h"

#include "db/AuditLog.h"
#include "db/LoginLock.h"
#include "db/Sections.h"
#include "db/Users.h"
#include "ui/FieldFocus.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace kelvaro
{

TF_UserInfo::TF_UserInfo(Database& db, const QString& user, QWidget* parent)
    : ListEditDialog(
          db, user, UserListStatement(),
          {QStringLiteral("刷新账号列表失败，请重试!"),
           QStringLiteral("账号已经存在，不能重复添加，请确认!"),
           QStringLiteral("添加账号信息失败，请重试!"), QStringLiteral("修改账号信息失败，请重试!"),
           QStringLiteral("确认删除选中的账号?"), QStringLiteral("删除账号信息失败，请重试!"),
           QStringLiteral("删除账号信息成功!")},
          {audit::UserAdded, audit::UserChanged, audit::UserDeleted}, parent)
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
    LbLockState = Named(new QLabel(this), "LbLockState");
    BtnUnlock = NamedButton(QStringLiteral("BtnUnlock"), QStringLiteral("解除锁定"), this);
    auto* lockRow = new QHBoxLayout;
    lockRow->addWidget(LbLockState, 1);
    lockRow->addWidget(BtnUnlock);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("账号："), TxtNumber);
    fields->addRow(QStringLiteral("密码："), TxtPwd);
    fields->addRow(QStringLiteral("科室："), CBoxSectionList);
    fields->addRow(QStringLiteral("登录："), lockRow);
    MakeButtons(fields, QSize(360, 480));

    new EnterChain({TxtNumber, TxtPwd, CBoxSectionList, BtnSave}, [this] { BtnSave->click(); });
    // One click on a row shows the whole row, as a double-click does: its
    // number, its section and its lock state together.
    connect(UserList, &QueryGrid::clicked, this, &TF_UserInfo::UserListDblClick);
    connect(UserList, &QueryGrid::doubleClicked, this, &TF_UserInfo::UserListDblClick);
    connect(UserList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TF_UserInfo::ShowLockState);
    connect(UserList->model(), &QAbstractItemModel::modelReset, this, &TF_UserInfo::ShowLockState);
    connect(BtnUnlock, &QPushButton::clicked, this, &TF_UserInfo::BtnUnlockClick);
    ShowLockState();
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
    editedNumber_ = CurrentNumber();
    TxtNumber->setText(editedNumber_);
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

QString TF_UserInfo::StoreDetail() const
{
    const QString number = Modifying() ? editedNumber_ : TxtNumber->text();
    QString detail = QStringLiteral("账号 %1，科室 %2").arg(number, CBoxSectionList->currentText());
    if (Modifying() && TypedPassword())
        detail += QStringLiteral("，密码已修改");
    return detail;
}

QString TF_UserInfo::DeleteDetail() const
{
    return QStringLiteral("账号 ") + CurrentNumber();
}

QString TF_UserInfo::CurrentNumber() const
{
    return UserList->CurrentValue(QStringLiteral("Number")).toString();
}

// A lock that cannot be read shows as none: the login still refuses while
// it lasts.
void TF_UserInfo::ShowLockState()
{
    const QString number = CurrentNumber();
    bool locked = false;
    if (!number.isEmpty() && !IsLoginLocked(db_, number, locked))
        locked = false;
    QString state;
    if (locked)
        state = QStringLiteral("已锁定（连续%1次密码错误）").arg(LockoutFailures);
    else if (!number.isEmpty())
        state = QStringLiteral("正常");
    LbLockState->setText(state);
    BtnUnlock->setEnabled(locked);
}

// Unlocking lets wrong passwords be tried again at once: it names the account
// and waits for a Yes.
void TF_UserInfo::BtnUnlockClick()
{
    const QString number = CurrentNumber();
    if (number.isEmpty() ||
        !MessageBox::Question(this, QStringLiteral("确认解除账号 %1 的登录锁定?").arg(number),
                              MessageBox::Default::No))
        return;
    if (!UnlockLogin(db_, number, user_)) {
        MessageBox::Warning(this, QStringLiteral("解除锁定失败，请重试!"));
        return;
    }
    MessageBox::Information(this, QStringLiteral("账号 %1 已解除锁定!").arg(number));
    ShowLockState();
}

} // namespace kelvaro
