#pragma once
#include <QDialog>

class QPushButton;
class QTableView;

namespace kelvaro
{

class Database;
class OptionTableModel;

// The administrator's switches of the entry options. Changes are held in the
// grid until 保存 applies them all in one transaction, with their entry in the
// audit under `user`, the administrator; 退出 drops them.
class TF_EditOption : public QDialog
{
public:
    TF_EditOption(Database& db, const QString& user, QWidget* parent = nullptr);
    ~TF_EditOption() override;

    void FormShow();
    void BtnSaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ShowColumns();

    Database& db_;
    const QString user_;
    OptionTableModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnCancel = nullptr;
};

} // namespace kelvaro
