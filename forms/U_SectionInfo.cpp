/*
 * Supplies the section-specific parts of ListEditDialog. The base gets the list statement, the
 * messages and the three audit kinds, and calls back here to clear and check the name field, test
 * for a taken name, store, delete, and describe the change for the audit. A double-click puts the
 * current row into editing and remembers its name, which StoreDetail shows beside the new one.
 */
#include "forms/U_SectionInfo.h"

#include "db/AuditLog.h"
#include "db/Sections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kelvaro
{

TF_SectionInfo::TF_SectionInfo(Database& db, const QString& user, QWidget* parent)
    : ListEditDialog(
          db, user, SectionListStatement(),
          {QStringLiteral("刷新科室列表失败，请重试!"), QStringLiteral("科室名称已经存在请确认!"),
           QStringLiteral("添加科室信息失败，请重试!"), QStringLiteral("修改科室信息失败，请重试!"),
           QStringLiteral("确认删除选中的科室?"), QStringLiteral("删除科室信息失败，请重试!"),
           QStringLiteral("删除科室信息成功!")},
          {audit::SectionAdded, audit::SectionChanged, audit::SectionDeleted}, parent)
{
    setObjectName(QStringLiteral("F_SectionInfo"));
    setWindowTitle(QStringLiteral("科室信息"));
    SectionList = MakeGrid(QStringLiteral("科室信息"), "SectionList",
                           {{QStringLiteral("SectionName"), QStringLiteral("科室名称"), 150}});
    TxtSectionName = new QLineEdit(this);
    TxtSectionName->setObjectName(QStringLiteral("TxtSectionName"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("科室名称："), this));
    nameRow->addWidget(TxtSectionName, 1);
    MakeButtons(nameRow, QSize(320, 400));
    connect(SectionList, &QueryGrid::doubleClicked, this, &TF_SectionInfo::SectionListDblClick);
}

void TF_SectionInfo::SectionListDblClick()
{
    // editedName_ changes only when the base accepted the row for editing.
    if (!EditCurrentRow())
        return;
    editedName_ = SectionList->CurrentValue(QStringLiteral("SectionName")).toString();
    TxtSectionName->setText(editedName_);
}

void TF_SectionInfo::ClearFields()
{
    TxtSectionName->clear();
}

bool TF_SectionInfo::FieldsComplete()
{
    if (!TxtSectionName->text().isEmpty())
        return true;
    TxtSectionName->setFocus();
    return false;
}

bool TF_SectionInfo::KeyTaken(bool& taken)
{
    // The return value says whether the lookup worked; taken carries its answer.
    return SectionNameTaken(db_, TxtSectionName->text(), taken);
}

bool TF_SectionInfo::Store()
{
    const QString name = TxtSectionName->text();
    // Modifying and EditedSerialNo come from the base; while a row is being edited it is renamed
    // rather than a new section added.
    return Modifying() ? RenameSection(db_, EditedSerialNo(), name) : AddSection(db_, name);
}

bool TF_SectionInfo::Delete(int serialNo, QString& refusal)
{
    bool inUse = false;
    if (!DeleteSection(db_, serialNo, inUse))
        return false;
    // Returns false both when the delete failed and when the section is in use; refusal is set
    // only in the second case.
    if (inUse)
        refusal = SectionInUseText();
    return !inUse;
}

QString TF_SectionInfo::StoreDetail() const
{
    const QString name = TxtSectionName->text();
    // Renaming A to B gives "A → B"; an add gives just the new name.
    return Modifying() ? editedName_ + QStringLiteral(" → ") + name : name;
}

QString TF_SectionInfo::DeleteDetail() const
{
    return SectionList->CurrentValue(QStringLiteral("SectionName")).toString();
}

} // namespace kelvaro
