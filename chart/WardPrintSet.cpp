/*
 * Builds a section's print for the week of one date. It reads the section's patients and fills
 * each chart's header, then finds the seven-day page that holds the date. Stays that do not reach
 * that page are counted and dropped, and the chart is loaded for each page that is kept. Pages
 * count from the admission date, so page 1 is its first seven days.
 */
#include "chart/WardPrintSet.h"

#include "chart/PatientBaseInfo.h"
#include "common/ReportError.h"
#include "db/WardPatients.h"

namespace kelvaro
{

namespace
{

constexpr int WeekDays = 7;

QDate DateOf(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// A stay reaches the page when it began by the date and had not ended before
// the page's first day.
bool StayReaches(const _TemperatureData& chart, int week)
{
    // Week 0 means the date lies before admission, so there is no page to show.
    if (week <= 0)
        return false;
    // A patient in hospital shows no discharge day as the day before any stay.
    const QDate admitted = DateOf(chart.InHospitalDate);
    const QDate out = DateOf(chart.OutHospitalDate);
    const QDate pageStart = admitted.addDays(qint64(week - 1) * WeekDays);
    // With admission on day 0 and week 3, the page starts on day 14: a discharge on day 10 fails
    // the test, and one on day 14 passes.
    return !out.isValid() || out < admitted || out >= pageStart;
}

bool HasRecordOnPage(const _TemperatureData& chart, int week)
{
    const QDate first = DateOf(chart.InHospitalDate).addDays(qint64(week - 1) * WeekDays);
    // Days are keyed by yyyy-MM-dd text, whose string order is date order, so lower_bound finds
    // the first recorded day on or after the page start.
    const auto from = chart.Days().lower_bound(first.toString(QStringLiteral("yyyy-MM-dd")));
    return from != chart.Days().end() && DateOf(from->first) <= first.addDays(WeekDays - 1);
}

} // namespace

int PageHoldingDate(const QString& admission, const QDate& date)
{
    const QDate first = DateOf(admission);
    if (!first.isValid() || !date.isValid() || date < first)
        return 0;
    // With admission on day 0 and the date on day 13, 13 / 7 = 1, so the date falls on page 2.
    return int(first.daysTo(date) / WeekDays) + 1;
}

QString WardPrintDetail(const QString& section, const QDate& weekOf, int patients)
{
    return QStringLiteral("科室：%1，%2所在的一周，%3位病人")
        .arg(section, weekOf.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(patients);
}

bool LoadWardPrintSet(Database& db, const QString& section, const QDate& date, WardPrintWho who,
                      WardPrintSet& set, QString* error)
{
    std::vector<WardPatient> patients;
    const bool read =
        who == WardPrintWho::InHospital
            ? ReadPatientsInHospital(db, section, patients, error)
            : ReadSectionPatientsSince(db, section, date.addDays(-(WeekDays - 1)), patients, error);
    if (!read)
        return false;
    set = WardPrintSet();
    for (const WardPatient& patient : patients) {
        auto chart = std::make_unique<_TemperatureData>(&db);
        chart->PatientID = patient.ContentID;
        QString failed;
        // A failure with an empty reason means the patient is gone, and he is skipped; a failure
        // with a reason ends the whole load.
        if (!ReadPatientBaseInfo(db, *chart, &failed)) {
            if (!failed.isEmpty())
                return ReportError(failed, error);
            continue; // deleted meanwhile
        }
        const int week = PageHoldingDate(chart->InHospitalDate, date);
        if (!StayReaches(*chart, week)) {
            ++set.leftOut;
            continue;
        }
        chart->LoadChart(); // a chart read only in part shows what was read
        if (who == WardPrintWho::RecordsInWeek && !HasRecordOnPage(*chart, week))
            continue;
        set.pages.push_back({std::move(chart), week});
    }
    return true;
}

} // namespace kelvaro
