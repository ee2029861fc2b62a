#pragma once
#include "db/AuditQuery.h"

#include "ui/UnsavedInput.h"

#include <QDialog>

#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kelvaro
{

// The access audit for the administrator: the entries of a period, of one
// user or of one admission number, newest first, and the entries shown
// exported as CSV. `user` is the administrator, whom the audit names for the
// export.
class TF_AuditLog : public QDialog, public UnsavedInput
{
public:
    // It shows what is stored; closing it loses nothing.
    bool HasUnsavedInput() const override { return false; }
    TF_AuditLog(Database& db, const QString& user, QWidget* parent = nullptr);

    void BtnQueryClick();
    void BtnExportClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    QLayout* BuildFilters();
    AuditFilter Filter() const;
    void ShowRecords();

    Database& db_;
    const QString user_;
    std::vector<AuditRecord> records_; // as shown
    QDateEdit* DTBegin = nullptr;
    QDateEdit* DTEnd = nullptr;
    QLineEdit* TxtUser = nullptr;
    QLineEdit* TxtSN = nullptr;
    QPushButton* BtnQuery = nullptr;
    QPushButton* BtnExport = nullptr;
    QTableWidget* AuditList = nullptr;
    QLabel* LbCount = nullptr;
};

} // namespace kelvaro
