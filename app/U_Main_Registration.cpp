/*
 * Opens the patient registration dialog from two main-window buttons: one for a fresh entry with
 * no content ID, and one for the selected row's content ID, which puts the dialog into modify
 * mode.
 */
#include "app/U_Main.h"

#include "forms/U_AddPatient.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBox.h"

namespace kelvaro
{

// One dialog per opening; the lists are refreshed however it was closed.
void TF_Main::OpenRegistration(const std::optional<QString>& contentID)
{
    {
        // The inner scope destroys the dialog before ShowPatientChange runs.
        TF_AddPatientInfo dialog(DBConnect, UserNumber, this);
        if (contentID)
            dialog.SetModify(*contentID);
        RunModal(dialog);
    }
    ShowPatientChange();
}

void TF_Main::BtnRefreshListClick()
{
    OpenRegistration(std::nullopt);
}

void TF_Main::BtnCheckAdviceClick()
{
    const std::optional<QString> contentID = SelectedContentID();
    if (!contentID) {
        MessageBox::Information(this, QStringLiteral("请选择病人!"));
        return;
    }
    OpenRegistration(contentID);
}

} // namespace kelvaro
