/*
 * Holds one chart's patient header, document text and days. daysReadFor_ marks whether the days
 * are still what the text reads as for the open identity. SetDocumentText and SetDocument set that
 * mark, while SetDocumentTextOnly, EditDays and ClearDays drop it, and HoldsDocument tests it.
 * Week and page counts come from the first and last date keys of the ordered days and the
 * admission date.
 */
#include "model/ChartContent.h"

#include "model/ChartDocument.h"

namespace kelvaro
{

namespace
{
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
}

ChartContent::ChartContent()
{
    ResetPatient();
}

void ChartContent::ResetPatient()
{
    PatientID.clear();
    SerialNumber.clear();
    Name.clear();
    Age.clear();
    AgeUnit.clear();
    Sex.clear();
    BedNo.clear();
    InHospitalSection.clear();
    OutHospitalDate.clear();
    // A fresh header gets today as its admission date, in the same format FirstDayOfWeek parses.
    InHospitalDate = QDate::currentDate().toString(dateFormat);
}

void ChartContent::CloseChart()
{
    ResetPatient();
    ClearDays();
    DocumentText.clear();
}

void ChartContent::ClearDays()
{
    days_.clear();
    daysReadFor_.reset();
}

bool ChartContent::SetDocumentText(const QByteArray& text)
{
    SetDocumentTextOnly(text);
    // The text is kept even when reading fails; the mark then stays cleared, so HoldsDocument
    // answers false whatever days the reader left.
    if (!DocumentReader(DocumentText, PatientID, SerialNumber, days_))
        return false;
    daysReadFor_ = OpenIdentity();
    return true;
}

void ChartContent::SetDocument(const QByteArray& text, TemperatureDataMap days)
{
    DocumentText = text;
    days_ = std::move(days);
    daysReadFor_ = OpenIdentity();
}

void ChartContent::SetDocumentTextOnly(const QByteArray& text)
{
    DocumentText = text;
    daysReadFor_.reset();
}

// The text names the patient and admission it was read for, and a reading
// against another identity would differ: both must still be the same.
bool ChartContent::HoldsDocument(const QByteArray& stored) const
{
    // An empty stored text never matches, even when nothing is held either.
    return daysReadFor_ && !stored.isEmpty() && *daysReadFor_ == OpenIdentity() &&
           stored == DocumentText;
}

TemperatureDataMap& ChartContent::EditDays()
{
    // Once a writable reference is handed out the days may stop matching the text, so the mark is
    // dropped before returning it.
    daysReadFor_.reset();
    return days_;
}

int ChartContent::WeekCount(bool* ok) const
{
    if (ok)
        *ok = true;
    if (days_.empty())
        return 0;
    const QString& firstKey = days_.begin()->first;
    const QString& lastKey = days_.rbegin()->first;
    // Keys are sorted, so these are the earliest and latest dates. An empty key counts as no weeks
    // while *ok stays true.
    if (firstKey.isEmpty() || lastKey.isEmpty())
        return 0;
    const QDate first = QDate::fromString(firstKey, dateFormat);
    const QDate last = QDate::fromString(lastKey, dateFormat);
    if (!first.isValid() || !last.isValid()) {
        if (ok)
            *ok = false;
        return 0;
    }
    const qint64 days = first.daysTo(last) + 1;
    // Example: a last key 8 days after the first gives 9 days and (9+6)/7 = 2 weeks.
    return int((days + 6) / 7);
}

// A first record later than the admission week would otherwise leave the
// last weeks with records off the paper.
int ChartContent::PageCount(bool* ok) const
{
    // WeekCount serves here only to check that the keys parse; the pages themselves are counted
    // from the admission day.
    if (WeekCount(ok) <= 0)
        return 0;
    const QDate last = QDate::fromString(days_.rbegin()->first, dateFormat);
    const qint64 sinceAdmission = FirstDayOfWeek(1).daysTo(last);
    // Example: a last record 13 days after admission gives 13/7+1 = 2 pages.
    return sinceAdmission < 0 ? 0 : int(sinceAdmission / 7 + 1);
}

QDate ChartContent::FirstDayOfWeek(int week) const
{
    QDate first = QDate::fromString(InHospitalDate, dateFormat);
    if (!first.isValid())
        first = QDate::currentDate();
    // Week 1 starts on the admission day, and week 3 starts 14 days later.
    return first.addDays(qint64(week - 1) * 7);
}

} // namespace kelvaro
