#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kelvaro
{

// "取消归档": asks why the archiving of a patient's record is undone. The
// reason is required and kept with the record.
class TF_ArchiveReason : public QDialog
{
    Q_OBJECT

public:
    // `patient` names whom it acts on, as the list shows him.
    TF_ArchiveReason(const QString& patient, QWidget* parent);

    QString Reason() const;

private Q_SLOTS:
    void BtnOKClick();

private:
    QLineEdit* TxtReason = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
};

} // namespace kelvaro
