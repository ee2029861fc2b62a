/*
 * Handles the tree menu's chart-file actions for the selected patient: clearing the chart, and
 * importing or exporting it as a QDB file. Clearing and importing write into the session's
 * ChartData, so both first open it on the selected patient, while exporting reads through a chart
 * object of its own. Each action returns silently when there is no selected patient or no
 * ChartData. Clearing and importing both ask for confirmation twice.
 */
#include "app/ChartPage.h"
#include "app/PatientTree.h"
#include "app/Session.h"

#include "chart/ChartFile.h"
#include "chart/ChartRow.h"
#include "db/ChartArchive.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ward/WardService.h"

#include <QSpinBox>

namespace kelvaro
{

namespace
{

// The Open request passes no name; the Save request suggests the tree's text for the selected
// patient as the file name.
FileRequest ChartFileRequest(FileRequest::Mode mode, const QString& fileName = {})
{
    return {mode, QStringLiteral("体温单数据文件(*.QDB)"), QStringLiteral("QDB"), fileName};
}

} // namespace

void ChartPage::N8Click()
{
    const PatientInfo* patient = tree_->SelectedPatient();
    // The archive check comes before the questions, so the user is not asked twice only to be
    // refused afterwards.
    if (patient && PatientArchived(patient->ContentID)) {
        MessageBox::Information(this, ArchivedText());
        return;
    }
    // Both questions default to No, so pressing Enter twice does not clear the chart.
    if (!patient || !session_.ChartData ||
        !MessageBox::Question(this, QStringLiteral("确认清除此病人的体温单数据，清除后将不能恢复?"),
                              MessageBox::Default::No) ||
        !MessageBox::Question(this,
                              QStringLiteral("再次确认清除此病人的体温单数据，清除后将不能恢复?"),
                              MessageBox::Default::No))
        return;
    // ChartData may hold a different patient from the one selected; reopening it here makes
    // ClearChart act on the selected patient.
    OpenTreePatient(*patient);
    const bool cleared = session_.ChartData->ClearChart();
    // A patient deleted meanwhile leaves no chart open: trying again is no use.
    const bool deleted = session_.ChartData->PatientID.isEmpty();
    // Reloads whatever is now stored: the emptied chart, or the unchanged one when clearing
    // failed. The week box goes back to 1 before drawing.
    session_.ChartData->LoadChart();
    TxtWeek->setValue(1);
    DrawCurrentWeek();
    if (!cleared)
        MessageBox::Information(this, deleted ? PatientDeletedText()
                                              : QStringLiteral("清除病人体温单数据失败，请重试!"));
}

void ChartPage::N12Click()
{
    const PatientInfo* patient = tree_->SelectedPatient();
    if (!patient || !session_.ChartData ||
        !MessageBox::Question(
            this, QStringLiteral("确认导入体温单数据，导入后将覆盖当前的数据，确认是否导入?")) ||
        !MessageBox::Question(
            this, QStringLiteral("再次确认导入体温单数据，导入后将覆盖当前的数据，确认是否导入?")))
        return;
    const QString file = ChooseFile(this, ChartFileRequest(FileRequest::Mode::Open));
    if (file.isEmpty())
        return;
    // A file that is refused leaves the stored chart, shown again below.
    QString error;
    // The && short-circuits: when opening the chart fails, ImportChartFile does not run and error
    // holds the reason the open failed.
    const bool imported = WardService(session_.DBConnect, session_.UserNumber)
                              .OpenPatientChart(*session_.ChartData, patient->ContentID, &error) &&
                          ImportChartFile(session_.DBConnect, *session_.ChartData, file, &error);
    // Set whatever the outcome, before the message and the redraw of the chart on view.
    session_.PatientStatus = patient->Status;
    MessageBox::Information(this, imported ? QStringLiteral("数据导入成功!") : error);
    DrawCurrentWeek();
}

// The export reads the chart with a manager of its own: the chart on view
// and the one that entry edits stay those of the patient shown.
void ChartPage::N13Click()
{
    const PatientInfo* patient = tree_->SelectedPatient();
    if (!patient || !session_.ChartData)
        return;
    const QString file =
        ChooseFile(this, ChartFileRequest(FileRequest::Mode::Save, tree_->SelectedText()));
    if (file.isEmpty())
        return;
    // Local object, dropped at the end of the method, so the session's ChartData is never touched
    // by the export.
    _TemperatureData chart(&session_.DBConnect);
    QString error;
    const bool exported = WardService(session_.DBConnect, session_.UserNumber)
                              .OpenPatientChart(chart, patient->ContentID, &error) &&
                          ExportChartFile(session_.DBConnect, chart, file, &error);
    MessageBox::Information(this, exported ? QStringLiteral("数据导出成功!") : error);
}

} // namespace kelvaro
