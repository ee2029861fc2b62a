/*
 * Works out which weekly pages of a chart still need printing on paper and whether the last
 * printed one has changed since. A page's content is the chart's days in one seven-day week
 * counted from the admission date, serialized with DocumentWriter and hashed with SHA-256.
 * PageAsPrinted builds that record. PagesToContinue compares a fresh hash of the last printed page
 * with the stored one. RecordPrintedPages stores the records of the weeks just printed.
 */
#include "chart/ContinuedPrint.h"

#include "common/ErrorLog.h"
#include "model/ChartDocument.h"

#include <QCryptographicHash>
#include <QStringList>

namespace kelvaro
{

namespace
{

constexpr int WeekDays = 7;

// The page's days as the drawing takes them: seven from the admission day
// on, week by week.
TemperatureDataMap PageDays(const ChartContent& chart, int week)
{
    // Week 1 starts on the admission day and week 3 starts 14 days later. An admission date that
    // does not parse gives an invalid date, and then the page has no days.
    const QDate first = QDate::fromString(chart.InHospitalDate, QStringLiteral("yyyy-MM-dd"))
                            .addDays(qint64(week - 1) * WeekDays);
    TemperatureDataMap days;
    if (!first.isValid())
        return days;
    const QString from = first.toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = first.addDays(WeekDays - 1).toString(QStringLiteral("yyyy-MM-dd"));
    // Keys are "yyyy-MM-dd" strings, so string order is date order, and lower_bound with `<= to`
    // selects the seven days inclusive. For example, admission 2015-03-01 and week 2 select
    // 2015-03-08 to 2015-03-14.
    for (auto day = chart.Days().lower_bound(from); day != chart.Days().end() && day->first <= to;
         ++day)
        days.insert(*day);
    return days;
}

} // namespace

PrintedPage PageAsPrinted(const ChartContent& chart, int week, const QString& by,
                          const QDateTime& when)
{
    const TemperatureDataMap days = PageDays(chart, week);
    const QByteArray text = DocumentWriter(chart.PatientID, chart.SerialNumber, days);
    // The record keeps the date of the page's last stored day (empty for a page without days), the
    // hex digest of the serialized page, the print time to the second and the operator.
    return {days.empty() ? QString() : days.rbegin()->first,
            QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex()),
            when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), by};
}

ContinuedPages PagesToContinue(const ChartContent& chart, const std::map<int, PrintedPage>& printed)
{
    ContinuedPages pages;
    const int weeks = chart.PageCount();
    std::optional<int> lastPrinted;
    // Only weeks up to the current page count are looked at, so records for higher weeks are
    // ignored; lastPrinted ends as the highest printed week.
    for (int week = 1; week <= weeks; ++week) {
        const auto found = printed.find(week);
        if (found == printed.end())
            pages.unprinted.push_back(week);
        else
            lastPrinted = week;
    }
    // Only the last printed page is hashed again, and only its digest is compared, so the operator
    // and time are passed empty.
    if (lastPrinted &&
        PageAsPrinted(chart, *lastPrinted, {}, {}).digest != printed.at(*lastPrinted).digest)
        pages.changed = lastPrinted;
    return pages;
}

void RecordPrintedPages(Database& db, const ChartContent& chart, const std::vector<int>& weeks,
                        const QString& by)
{
    // One timestamp is shared by all pages printed together.
    const QDateTime now = QDateTime::currentDateTime();
    std::map<int, PrintedPage> pages;
    for (int week : weeks)
        pages[week] = PageAsPrinted(chart, week, by, now);
    QString error;
    // Nothing is written for an empty list, and a failed write is only logged; the caller is not
    // told.
    if (!pages.empty() && !WritePrintedPages(db, chart.PatientID, pages, &error))
        LogError(QStringLiteral("记录已打印的体温单页失败，错误原因：") + error);
}

QString PrintedWeeksText(const std::vector<int>& weeks)
{
    // The weeks count as a run when their span equals their count. {1,2,3} gives 3-1+1 = 3 and
    // reads "第1至3周"; {1,3} gives 3 ≠ 2 and reads "第1、3周"; {2} has size 1 and reads "第2周".
    const bool run = weeks.back() - weeks.front() + 1 == int(weeks.size());
    if (weeks.size() > 1 && run)
        return QStringLiteral("第%1至%2周").arg(weeks.front()).arg(weeks.back());
    QStringList each;
    for (const int week : weeks)
        each << QString::number(week);
    return QStringLiteral("第%1周").arg(each.join(u'、'));
}

QString ReprintQuestion(int week)
{
    return QStringLiteral("第%1周已打印，之后又有修改，是否重新打印?").arg(week);
}

} // namespace kelvaro
