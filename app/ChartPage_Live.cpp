#include "app/ChartPage.h"
#include "app/PatientTree.h"
#include "app/Session.h"

#include "chart/PatientBaseInfo.h"
#include "db/Charts.h"
#include "db/DatabaseWatch.h"

#include <tuple>

namespace kelvaro
{

namespace
{

const QString lostText = QStringLiteral("与数据库服务器的连接已断开，其他工作站的修改暂时不能显示");

bool SameHeader(const ChartContent& a, const ChartContent& b)
{
    const auto header = [](const ChartContent& c) {
        return std::tie(c.SerialNumber, c.Name, c.Age, c.AgeUnit, c.Sex, c.BedNo,
                        c.InHospitalSection, c.InHospitalDate, c.OutHospitalDate);
    };
    return header(a) == header(b);
}

// The newest log entry among the days that `after` holds differently from
// `before`: who stored the change, as far as the chart tells.
std::optional<OperationLogInfo> NewestChange(const TemperatureDataMap& before,
                                             const TemperatureDataMap& after)
{
    std::optional<OperationLogInfo> newest;
    for (const auto& [date, day] : after) {
        const auto old = before.find(date);
        if ((old != before.end() && old->second == day) || day.OperationLog.empty())
            continue;
        const OperationLogInfo& last = day.OperationLog.back();
        if (!newest || last.Date > newest->Date)
            newest = last;
    }
    return newest;
}

QString ClockText(const QDateTime& moment)
{
    const QDateTime when = moment.toLocalTime();
    return when.toString(when.date() == QDate::currentDate()
                             ? QStringLiteral("HH:mm:ss")
                             : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString TakenOverText(const std::optional<ChartNotice>& notice,
                      const std::optional<OperationLogInfo>& entry)
{
    const QString shown = QStringLiteral("已显示 %1 于 %2 保存的体温单");
    if (notice && !notice->operatorName.isEmpty())
        return shown.arg(notice->operatorName, ClockText(notice->when));
    if (entry)
        return shown.arg(entry->Operator, ClockText(QDateTime::fromString(
                                              entry->Date, QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    return QStringLiteral("已显示其他工作站修改的体温单（%1 刷新）")
        .arg(ClockText(QDateTime::currentDateTime()));
}

} // namespace

void ChartPage::StartLiveWatch()
{
    liveWatch_ = new DatabaseWatch(session_.DBConnect, this);
    connect(liveWatch_, &DatabaseWatch::ChartSaved, this,
            [this](const QString& patientId, const QString& operatorName, const QDateTime& when) {
                if (session_.ChartData && patientId == session_.ChartData->PatientID)
                    FollowChart(ChartNotice{patientId, operatorName, when});
            });
    connect(liveWatch_, &DatabaseWatch::PatientsChanged, this, [this] {
        FollowLists();
        FollowChart(std::nullopt); // the header of the chart on view may have changed
    });
    connect(liveWatch_, &DatabaseWatch::DatabaseChanged, this, [this] {
        if (liveStatus_ == lostText)
            ShowLiveStatus({});
        FollowLists();
        FollowChart(std::nullopt);
    });
    connect(liveWatch_, &DatabaseWatch::ConnectionLost, this, &ChartPage::FollowLostConnection);
    connect(liveWatch_, &DatabaseWatch::ConnectionRestored, this,
            &ChartPage::FollowRestoredConnection);
    liveWatch_->Start();
}

// The chart on view takes what is stored now, in the week shown. Nothing is
// drawn when nothing changed, and a patient whose chart row is gone (deleted
// meanwhile) keeps his chart on view rather than getting an empty row made.
bool ChartPage::FollowChart(const std::optional<ChartNotice>& notice)
{
    if (!session_.HasOpenPatient())
        return false;
    _TemperatureData& chart = *session_.ChartData;
    std::optional<QByteArray> document;
    if (!ReadChartDocument(session_.DBConnect, chart.PatientID, document) || !document)
        return false;
    _TemperatureData stored = chart;
    ReadPatientBaseInfo(session_.DBConnect, stored);
    stored.TakeStoredDocument(*document);
    const bool daysChanged = stored.Days() != chart.Days();
    if (!daysChanged && SameHeader(stored, chart))
        return false;
    const std::optional<OperationLogInfo> entry = NewestChange(chart.Days(), stored.Days());
    chart = std::move(stored);
    DrawCurrentWeek();
    if (daysChanged)
        ShowLiveStatus(TakenOverText(notice, entry));
    return daysChanged;
}

void ChartPage::FollowLists()
{
    Q_EMIT PatientsChangedElsewhere();
    tree_->RefreshTreeInPlace();
}

void ChartPage::FollowLostConnection()
{
    ShowLiveStatus(lostText);
}

// Whatever was stored while the window could not hear it is taken up at
// once: the lists, and the chart on view in the week shown.
void ChartPage::FollowRestoredConnection(const QDateTime& when)
{
    const QString back = QStringLiteral("与数据库服务器的连接已于 %1 恢复").arg(ClockText(when));
    ShowLiveStatus(back);
    FollowLists();
    if (FollowChart(std::nullopt))
        ShowLiveStatus(back + QStringLiteral("，") + liveStatus_);
}

void ChartPage::ShowLiveStatus(const QString& text)
{
    liveStatus_ = text;
    Q_EMIT LiveStatusChanged(text);
}

} // namespace kelvaro
