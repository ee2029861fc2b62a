#include "app/ChartPage.h"
#include "app/PatientTree.h"
#include "app/Session.h"

#include "interop/FhirExport.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ward/WardService.h"

namespace kelvaro
{

// The selected patient's vital signs as a FHIR Bundle for the electronic
// record; read from the database, so the chart on view stays as it is.
void ChartPage::N15Click()
{
    const PatientInfo* patient = tree_->SelectedPatient();
    if (!patient)
        return;
    const QString file =
        ChooseFile(this, {FileRequest::Mode::Save, QStringLiteral("FHIR数据文件(*.json)"),
                          QStringLiteral("json"), tree_->SelectedText()});
    if (file.isEmpty())
        return;
    WardService ward(session_.DBConnect, session_.UserNumber);
    QString error;
    MessageBox::Information(this, WriteVitalSignsFile(ward, patient->ContentID, file, &error)
                                      ? QStringLiteral("FHIR数据导出成功!")
                                      : error);
}

} // namespace kelvaro
