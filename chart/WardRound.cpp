/*
 * Prepares a ward round. Two reads fetch the section's in-hospital patients and all their chart
 * documents. Each patient's chart is then built from his row and his document, and he is judged
 * for being due on the round's day. The file also builds the day a round stores, by laying the
 * typed values over the stored day or over a new entry day.
 */
#include "chart/WardRound.h"

#include "model/EntryValues.h"

#include <QTime>

namespace kelvaro
{

TemperatureData NewEntryDay(const QString& date, int startHour)
{
    TemperatureData day;
    day.Date = date;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const size_t i = size_t(slot);
        // Both event-time rows start at the slot's own hour, which SlotHour derives from
        // startHour.
        day.EventTime[i] = day.EventTime2[i] =
            QTime(SlotHour(startHour, slot), 0).toString(QStringLiteral("HH:mm"));
        day.HXJ[i] = VentilatorText(false);
    }
    return day;
}

TemperatureData RoundDay(const TemperatureDataMap& days, const QString& date, int startHour,
                         int slot, const std::vector<RoundValue>& values)
{
    const auto stored = days.find(date);
    // A date not yet stored starts from a fresh entry day, so the untouched slots keep the
    // defaults the entry dialog would give them.
    TemperatureData day = stored != days.end() ? stored->second : NewEntryDay(date, startHour);
    for (const RoundValue& value : values) {
        // Each value sets one member: when slotValue is set it wins, and only index `slot` of it
        // changes; otherwise the daily member is replaced.
        if (value.slotValue)
            (day.*value.slotValue)[size_t(slot)] = value.text;
        else
            day.*value.dailyValue = value.text;
    }
    return day;
}

void TakeRoundChart(_TemperatureData& chart, const WardPatient& patient, const QByteArray& stored)
{
    chart.ResetPatient();
    chart.PatientID = patient.ContentID;
    chart.SerialNumber = patient.SerialNumber;
    chart.Name = patient.Name;
    chart.BedNo = patient.BedNo;
    chart.InHospitalDate = patient.InHospitalDate.toString(QStringLiteral("yyyy-MM-dd"));
    chart.TakeStoredDocument(stored);
}

bool LoadWardRound(Database& db, const QString& section, const QDate& day,
                   const DueParameters& parameters, std::vector<RoundPatient>& patients,
                   QString* error, int startHour)
{
    std::vector<WardPatient> found;
    std::map<QString, QByteArray> documents;
    if (!ReadPatientsInHospital(db, section, found, error) ||
        !ReadSectionChartDocuments(db, section, documents, error))
        return false;
    patients.clear();
    patients.reserve(found.size());
    for (WardPatient& patient : found) {
        RoundPatient& row = patients.emplace_back(RoundPatient{patient, _TemperatureData(&db), {}});
        const auto stored = documents.find(patient.ContentID);
        // A patient with no document in the section's read gets an empty text, which reads as no
        // days.
        TakeRoundChart(row.chart, patient,
                       stored == documents.end() ? QByteArray() : stored->second);
        row.chart.InHospitalSection = section;
        row.due = DueOnDay(parameters, row.chart.Days(), patient.InHospitalDate, day, startHour);
    }
    return true;
}

} // namespace kelvaro
