#pragma once
#include "db/Database.h"
#include "forms/QueryGrid.h"

#include <QDialog>

class QGroupBox;
class QLayout;
class QPushButton;

namespace kelvaro
{

// What the section and user dialogs share: the stored rows in a grid, the
// fields below it and the buttons 新建, 保存 and 删除. A double-click on a row
// edits it (change mode, its SerialNo kept); 新建 empties the fields for a new
// row; 保存 adds a row whose key is free or changes the row edited; 删除
// deletes the grid's current row once confirmed (No by default). After a
// failed save mode
// and fields stay as they were, so that the user can try again. Each change
// is audited in its own transaction, under the administrator's code.
class ListEditDialog : public QDialog
{
public:
    void BtnRegisterClick();
    void BtnSaveClick();
    void BtnDelClick();

protected:
    // The dialog's own messages.
    struct Messages {
        QString refreshFailed; // the grid cannot be read
        QString taken;         // a new row's key is in use
        QString addFailed, changeFailed;
        QString deleteQuestion, deleteFailed, deleted;
    };
    // What the audit calls the dialog's changes.
    struct AuditNames {
        QString added, changed, deleted;
    };

    ListEditDialog(Database& db, QString user, QString listStatement, Messages messages,
                   AuditNames auditNames, QWidget* parent);

    // The grid in a group box titled `title`; made before the fields, so that
    // it comes first in the tab order.
    QueryGrid* MakeGrid(const QString& title, const char* name, std::vector<GridColumn> columns);
    // The buttons, then the dialog's layout: grid, `fields`, buttons.
    void MakeButtons(QLayout* fields, QSize size);

    void showEvent(QShowEvent* event) override;
    virtual void FormShow();
    void RefreshList();
    // Change mode for the grid's current row; false when there is none.
    bool EditCurrentRow();
    bool Modifying() const { return modify_; }
    int EditedSerialNo() const { return serialNo_; }

    // What each dialog does with its own fields and table.
    virtual void ClearFields() = 0;
    // False, with the focus on the first empty field, when one is required.
    virtual bool FieldsComplete() = 0;
    // Whether the key typed for a new row is in use already.
    virtual bool KeyTaken(bool& taken) = 0;
    // Adds the typed row, or changes the edited one in change mode.
    virtual bool Store() = 0;
    // False when the deletion failed, or when a rule kept the row: then with
    // the reason for the user in `refusal`.
    virtual bool Delete(int serialNo, QString& refusal) = 0;
    // What the audit says of the row about to be stored, and of the grid's
    // current row about to be deleted.
    virtual QString StoreDetail() const = 0;
    virtual QString DeleteDetail() const = 0;

    Database& db_;
    const QString user_; // who acts, for the audit
    QPushButton* BtnRegister = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnDel = nullptr;

private:
    void SaveFailed();

    QString listStatement_;
    Messages messages_;
    AuditNames auditNames_;
    QGroupBox* group_ = nullptr;
    QueryGrid* grid_ = nullptr;
    bool modify_ = false; // change mode: changing row serialNo_
    int serialNo_ = 0;
};

} // namespace kelvaro
