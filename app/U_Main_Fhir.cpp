#include "app/U_Main.h"

#include "interop/FhirExport.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ward/WardService.h"

#include <QTreeWidget>

namespace kelvaro
{

// The selected patient's vital signs as a FHIR Bundle for the electronic
// record; read from the database, so the chart on view stays as it is.
void TF_Main::N15Click()
{
    const PatientInfo* patient = SelectedPatient();
    if (!patient)
        return;
    const QString file =
        ChooseFile(this, {FileRequest::Mode::Save, QStringLiteral("FHIR数据文件(*.json)"),
                          QStringLiteral("json"), PatientTreeView->currentItem()->text(0)});
    if (file.isEmpty())
        return;
    WardService ward(DBConnect, UserNumber);
    QString error;
    MessageBox::Information(this, WriteVitalSignsFile(ward, patient->ContentID, file, &error)
                                      ? QStringLiteral("FHIR数据导出成功!")
                                      : error);
}

} // namespace kelvaro
