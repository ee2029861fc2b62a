#include "app/ChartPagesAudit.h"

#include "db/AuditLog.h"
#include "model/ChartContent.h"

#include <QStringList>

namespace kelvaro
{

namespace
{

// "第1至3周", "第2周", "第1、3周".
QString WeeksText(const std::vector<int>& weeks)
{
    const bool run = weeks.back() - weeks.front() + 1 == int(weeks.size());
    if (weeks.size() > 1 && run)
        return QStringLiteral("第%1至%2周").arg(weeks.front()).arg(weeks.back());
    QStringList each;
    for (const int week : weeks)
        each << QString::number(week);
    return QStringLiteral("第%1周").arg(each.join(u'、'));
}

} // namespace

std::vector<int> Weeks(int first, int last)
{
    std::vector<int> weeks;
    for (int week = first; week <= last; ++week)
        weeks.push_back(week);
    return weeks;
}

void AuditChartPages(Database& db, const QString& user, const ChartContent& chart,
                     const QString& operation, const std::vector<int>& weeks, const QString& where)
{
    if (weeks.empty())
        return;
    AppendAuditOrLog(db, {user, operation, WeeksText(weeks) + QStringLiteral("，") + where,
                          chart.PatientID, chart.SerialNumber});
}

} // namespace kelvaro
