#pragma once
#include "forms/ListEditDialog.h"

class QLineEdit;

namespace kelvaro
{

// Keeps the sections (wards): the grid lists them, the edit
// adds a new name or renames the section double-clicked in the grid. `user`
// is the administrator, whom the audit names.
// A section that a patient in hospital or an account belongs to is not deleted.
class TF_SectionInfo : public ListEditDialog
{
public:
    TF_SectionInfo(Database& db, const QString& user, QWidget* parent = nullptr);

    void RefreshSectionList() { RefreshList(); }
    void SectionListDblClick();

private:
    void ClearFields() override;
    bool FieldsComplete() override;
    bool KeyTaken(bool& taken) override;
    bool Store() override;
    bool Delete(int serialNo, QString& refusal) override;
    QString StoreDetail() const override;
    QString DeleteDetail() const override;

    QString editedName_; // the name of the section being renamed, as it was
    QueryGrid* SectionList = nullptr;
    QLineEdit* TxtSectionName = nullptr;
};

} // namespace kelvaro
