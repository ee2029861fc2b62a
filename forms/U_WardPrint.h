#pragma once
#include "chart/WardPrintSet.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

namespace kelvaro
{

// "打印病区体温单": which section, the week (a date in it) and whose charts a
// ward's print holds, and what to do with them. A nurse prints her own
// section; the administrator chooses one.
class TF_WardPrint : public QDialog
{
    Q_OBJECT

public:
    // What the dialog closed with; QDialog::Rejected for 退出.
    enum Action { Print = 10, Preview, ExportPdf };

    TF_WardPrint(const QStringList& sections, const QString& ownSection, const QDate& today,
                 QWidget* parent);

    QString Section() const;
    QDate WeekOf() const;
    WardPrintWho Who() const;

private:
    QComboBox* CBoxSection = nullptr;
    QDateEdit* DTWeekOf = nullptr;
    QRadioButton* RdoInHospital = nullptr;
    QRadioButton* RdoRecords = nullptr;
    QPushButton* BtnPrint = nullptr;
    QPushButton* BtnPreview = nullptr;
    QPushButton* BtnPdf = nullptr;
    QPushButton* BtnExit = nullptr;
};

} // namespace kelvaro
