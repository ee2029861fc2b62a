#pragma once
#include "db/Database.h"
#include "db/Patients.h"
#include "ward/WardService.h"

#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace kelvaro
{

// Registers new in-patients or changes the particulars of one, as the nurse
// `operatorCode` through the ward service. After each registration the form
// is emptied for the next entry, after a change it shows the patient as
// stored; only BtnExit closes it.
class TF_AddPatientInfo : public QDialog
{
public:
    TF_AddPatientInfo(Database& db, QString operatorCode, QWidget* parent = nullptr);

    // Switches to changing the patient with this key.
    void SetModify(const QString& contentID);

    void FormShow();
    void BtnRegisterClick();
    void ClearFields();
    void LoadPatient();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void FillSections();
    bool CheckFields();
    bool InsertPatient();
    bool UpdatePatient();
    // The ward's refusal: its own text for a taken number, else the fixed
    // failure with the reason under it.
    bool RegisterFailed(WardRefusal refusal, const QString& reason);
    PatientRegistration Typed() const;

    Database& db_;
    QString operator_;
    bool modify_ = false;
    QString contentID_;
    QLineEdit* TxtSN = nullptr;
    QLineEdit* TxtName = nullptr;
    QComboBox* CBoxSex = nullptr;
    QLineEdit* TxtAge = nullptr;
    QComboBox* CBoxAgeUnit = nullptr;
    QComboBox* CBoxSectionList = nullptr;
    QLineEdit* TxtBedNo = nullptr;
    QDateTimeEdit* DTInHosDate = nullptr;
    QPushButton* BtnRegister = nullptr;
    QPushButton* BtnExit = nullptr;
};

} // namespace kelvaro
