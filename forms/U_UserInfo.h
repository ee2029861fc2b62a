#pragma once
#include "forms/ListEditDialog.h"

#include <optional>

class QComboBox;
class QLineEdit;

namespace kelvaro
{

// Keeps the accounts that may log in: number, password, section.
// The built-in "admin" is never listed, so it is neither changed nor deleted
// here; a new account may not take its number either.
class TF_UserInfo : public ListEditDialog
{
public:
    explicit TF_UserInfo(Database& db, QWidget* parent = nullptr);

    void FormShow() override;
    void RefreshUserList() { RefreshList(); }
    void UserListDblClick();

private:
    void FillSections();
    void ClearFields() override;
    bool FieldsComplete() override;
    bool KeyTaken(bool& taken) override;
    bool Store() override;
    bool Delete(int serialNo, QString& refusal) override;
    QString CurrentRowText() const override;
    void ShowPasswordKept();
    std::optional<QString> TypedPassword() const;

    QueryGrid* UserList = nullptr;
    QLineEdit* TxtNumber = nullptr;
    QLineEdit* TxtPwd = nullptr;
    QComboBox* CBoxSectionList = nullptr;
};

} // namespace kelvaro
