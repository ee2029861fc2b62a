/*
 * Gives list-editing dialogs their shared add, change and delete flow: a subclass calls MakeGrid,
 * builds its fields, then calls MakeButtons, and supplies the pure virtual hooks for its own
 * table. 保存 and 删除 run those hooks inside AuditedChange, so each change goes with its audit entry.
 * modify_ and serialNo_ decide whether 保存 adds a row or changes one.
 */
#include "forms/ListEditDialog.h"

#include "db/AuditLog.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kelvaro
{

ListEditDialog::ListEditDialog(Database& db, QString user, QString listStatement, Messages messages,
                               AuditNames auditNames, QWidget* parent)
    : QDialog(parent), db_(db), user_(std::move(user)), listStatement_(std::move(listStatement)),
      messages_(std::move(messages)), auditNames_(std::move(auditNames))
{
}

// Must run before MakeButtons and before the dialog is shown: it sets group_ and grid_, which
// MakeButtons places in the layout and RefreshList reads.
QueryGrid* ListEditDialog::MakeGrid(const QString& title, const char* name,
                                    std::vector<GridColumn> columns)
{
    group_ = new QGroupBox(title, this);
    grid_ = new QueryGrid(group_, name, std::move(columns));
    auto* groupLayout = new QVBoxLayout(group_);
    groupLayout->addWidget(grid_);
    return grid_;
}

void ListEditDialog::MakeButtons(QLayout* fields, QSize size)
{
    BtnRegister = NamedButton(QStringLiteral("BtnRegister"), QStringLiteral("新建(&N)"), this);
    BtnSave = NamedButton(QStringLiteral("BtnSave"), QStringLiteral("保存(&S)"), this);
    BtnDel = NamedButton(QStringLiteral("BtnDel"), QStringLiteral("删除(&D)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {BtnRegister, BtnSave, BtnDel})
        buttons->addWidget(button);

    // The layout is made on the dialog, so it becomes the dialog's layout; the grid's box takes
    // stretch 1, so any extra height goes to the grid.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(size);

    connect(BtnRegister, &QPushButton::clicked, this, &ListEditDialog::BtnRegisterClick);
    connect(BtnSave, &QPushButton::clicked, this, &ListEditDialog::BtnSaveClick);
    connect(BtnDel, &QPushButton::clicked, this, &ListEditDialog::BtnDelClick);
}

void ListEditDialog::showEvent(QShowEvent* event)
{
    // Only a show caused by the program refreshes the list; a spontaneous one, sent by the window
    // system as when the window is restored, leaves the grid as it was.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void ListEditDialog::FormShow()
{
    RefreshList();
}

void ListEditDialog::RefreshList()
{
    if (!grid_->Reopen(db_, listStatement_))
        MessageBox::Warning(this, messages_.refreshFailed);
}

void ListEditDialog::BtnRegisterClick()
{
    ClearFields();
    modify_ = false;
    serialNo_ = 0;
}

bool ListEditDialog::EditCurrentRow()
{
    if (!grid_->currentIndex().isValid())
        return false;
    modify_ = true;
    serialNo_ = grid_->CurrentValue(QStringLiteral("SerialNo")).toInt();
    return true;
}

void ListEditDialog::BtnSaveClick()
{
    if (!FieldsComplete())
        return;
    // Only new rows check the key, since in change mode the row keeps its own key. KeyTaken
    // returning false means the check itself failed, and that is reported like a failed save.
    if (!modify_) {
        bool taken = false;
        if (!KeyTaken(taken))
            return SaveFailed();
        if (taken) {
            MessageBox::Information(this, messages_.taken);
            return;
        }
    }
    const AuditEntry entry{user_, modify_ ? auditNames_.changed : auditNames_.added, StoreDetail()};
    if (!AuditedChange(db_, entry, [this](QString*) { return Store(); }))
        return SaveFailed();
    // Only after a stored change: the grid is reread, then the form empties and returns to add
    // mode.
    RefreshList();
    BtnRegisterClick();
}

void ListEditDialog::SaveFailed()
{
    MessageBox::Warning(this, modify_ ? messages_.changeFailed : messages_.addFailed);
}

void ListEditDialog::BtnDelClick()
{
    if (!grid_->HasRows() || !MessageBox::Question(this, messages_.deleteQuestion,
                                                   MessageBox::Default::No, DeleteDetail()))
        return;
    // This is read after the question is answered, from the row that is current at that moment.
    const int serialNo = grid_->CurrentValue(QStringLiteral("SerialNo")).toInt();
    QString refusal;
    if (!AuditedChange(
            db_, {user_, auditNames_.deleted, DeleteDetail()},
            [this, serialNo, &refusal](QString*) { return Delete(serialNo, refusal); })) {
        // An empty refusal means the deletion failed; a filled one is a rule's reason, so it is
        // shown as information rather than as a warning.
        if (refusal.isEmpty())
            MessageBox::Warning(this, messages_.deleteFailed);
        else
            MessageBox::Information(this, refusal);
        return;
    }
    MessageBox::Information(this, messages_.deleted);
    RefreshList();
}

} // namespace kelvaro
