#pragma once
#include "model/DocumentIdentity.h"
#include "model/TemperatureData.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

namespace kelvaro
{

// What one chart shows: the open patient's identity and header, the chart
// document text and the days held for it. While the days are exactly what
// that text reads as, a store that finds the same text stored takes them as
// the stored days without reading it again; a change of the days outside a
// store (EditDays, ClearDays) ends that.
class ChartContent
{
public:
    ChartContent();

    void ResetPatient();
    // No patient open any more: identity, header, days and document emptied.
    void CloseChart();
    void ClearDays();
    // Reads `text` into the days against PatientID and SerialNumber.
    bool SetDocumentText(const QByteArray& text);
    // The document text with the days it reads as, when the caller has both.
    void SetDocument(const QByteArray& text, TemperatureDataMap days);
    const QByteArray& GetDocumentText() const { return DocumentText; }
    // Whether `stored` is the document text held and the days held are what
    // it reads as for the patient and admission open now.
    bool HoldsDocument(const QByteArray& stored) const;

    // The days by date.
    const TemperatureDataMap& Days() const { return days_; }
    // The days for a change outside a store.
    TemperatureDataMap& EditDays();

    // Weeks spanned by the stored days; *ok is false when a key is not a date.
    int WeekCount(bool* ok = nullptr) const;
    // The chart's pages, one a week: page 1 is the week that begins on the
    // admission day, the last one holds the last recorded day. 0 without
    // days or when every day lies before the admission; *ok as WeekCount.
    // Whatever pages or prints the whole chart counts with this.
    int PageCount(bool* ok = nullptr) const;
    // The first day of page `week`: the admission day, today when it has none.
    QDate FirstDayOfWeek(int week) const;

    QString Title; // scrambled; unscrambled only for drawing
    QString PatientID;
    QString SerialNumber;
    QString Name, Age, AgeUnit, Sex, BedNo, InHospitalSection;
    QString InHospitalDate; // "yyyy-MM-dd"
    QString OutHospitalDate;

protected:
    // The document text alone: the days held are not counted as its days.
    void SetDocumentTextOnly(const QByteArray& text);

private:
    DocumentIdentity OpenIdentity() const { return {PatientID, SerialNumber}; }

    QByteArray DocumentText;
    TemperatureDataMap days_;
    // Whom the days were read for, while they are what DocumentText reads as.
    std::optional<DocumentIdentity> daysReadFor_;
};

} // namespace kelvaro
