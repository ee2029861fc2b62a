#pragma once
#include "forms/ListEditDialog.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kelvaro
{

// Keeps the accounts that may log in: number, password, section.
// The built-in "admin" is never listed, so it is neither changed nor deleted
// here; a new account may not take its number either. An account locked by
// wrong passwords can be unlocked before its time (解除锁定). `user` is the
// administrator, whom the audit names.
class TF_UserInfo : public ListEditDialog
{
public:
    TF_UserInfo(Database& db, const QString& user, QWidget* parent = nullptr);

    void FormShow() override;
    void RefreshUserList() { RefreshList(); }
    void UserListDblClick();
    void BtnUnlockClick();

private:
    void FillSections();
    void ClearFields() override;
    bool FieldsComplete() override;
    bool KeyTaken(bool& taken) override;
    bool Store() override;
    bool Delete(int serialNo, QString& refusal) override;
    QString StoreDetail() const override;
    QString DeleteDetail() const override;
    void ShowPasswordKept();
    std::optional<QString> TypedPassword() const;
    QString CurrentNumber() const;
    // Whether the grid's current account is locked, on the label and the button.
    void ShowLockState();

    QString editedNumber_; // of the account being changed
    QueryGrid* UserList = nullptr;
    QLineEdit* TxtNumber = nullptr;
    QLineEdit* TxtPwd = nullptr;
    QComboBox* CBoxSectionList = nullptr;
    QLabel* LbLockState = nullptr;
    QPushButton* BtnUnlock = nullptr;
};

} // namespace kelvaro
