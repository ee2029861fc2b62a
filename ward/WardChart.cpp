#include "ward/WardService.h"

#include "chart/PatientBaseInfo.h"
#include "chart/_temperaturedata.h"
#include "db/AuditLog.h"

namespace kelvaro
{

bool WardService::OpenPatientChart(_TemperatureData& chart, const QString& contentID,
                                   QString* error)
{
    OpenedChart opened;
    return OpenPatientChart(chart, contentID, opened, error);
}

// A patient who is not there gets no chart row made, and his chart is closed;
// nothing was opened, so nothing is audited.
bool WardService::OpenPatientChart(_TemperatureData& chart, const QString& contentID,
                                   OpenedChart& opened, QString* error)
{
    refusal_ = WardRefusal::None;
    chart.ResetPatient();
    chart.ClearDays();
    chart.PatientID = contentID;
    chart.Operator = operator_;
    std::optional<PatientHeader> found;
    if (!ReadPatientBase(db_, contentID, found, error)) {
        refusal_ = WardRefusal::Failed;
        return false;
    }
    if (!found) {
        chart.CloseChart(); // deleted meanwhile: nothing of his stays open
        return Refuse(WardRefusal::UnknownPatient, QStringLiteral("没有找到此病人"), error);
    }
    TakePatientHeader(chart, *found);
    opened.patient = *found;
    opened.whole = chart.LoadChart();
    AuditRead(audit::ChartOpened, contentID, found->registration.SerialNumber,
              opened.whole ? QString() : QStringLiteral("体温单数据无法完整读取"));
    return true;
}

} // namespace kelvaro
