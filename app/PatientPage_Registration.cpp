/*
 * Opens the patient registration dialog, blank for a new patient or, given a list row's key, set
 * to modify that patient.
 */
#include "app/PatientPage.h"
#include "app/Session.h"

#include "forms/U_AddPatient.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBox.h"

namespace kelvaro
{

// One dialog per opening; the lists are refreshed however it was closed.
void PatientPage::OpenRegistration(const std::optional<QString>& contentID)
{
    {
        TF_AddPatientInfo dialog(session_.DBConnect, session_.UserNumber, this);
        if (contentID)
            dialog.SetModify(*contentID);
        RunModal(dialog);
    }
    // The braces end the dialog before ShowPatientChange rereads the list and emits
    // PatientsChanged, whether it was accepted or cancelled.
    ShowPatientChange();
}

void PatientPage::BtnRefreshListClick()
{
    OpenRegistration(std::nullopt);
}

void PatientPage::BtnCheckAdviceClick()
{
    const std::optional<QString> contentID = SelectedContentID();
    if (!contentID) {
        MessageBox::Information(this, QStringLiteral("请选择病人!"));
        return;
    }
    OpenRegistration(contentID);
}

} // namespace kelvaro
