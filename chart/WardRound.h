#pragma once
#include "chart/DueRules.h"
#include "chart/_temperaturedata.h"
#include "db/WardPatients.h"

#include <vector>

namespace kelvaro
{

// One patient of a ward round: who he is, his chart as stored when the round
// read it, and whether he is due on the round's day.
struct RoundPatient {
    WardPatient patient;
    _TemperatureData chart;
    DueVerdict due;
};

// Every patient in hospital in `section`, in bed order, each chart read once
// (all of them with one statement) and judged for `day` (its slots from
// `startHour`).
bool LoadWardRound(Database& db, const QString& section, const QDate& day,
                   const DueParameters& parameters, std::vector<RoundPatient>& patients,
                   QString* error = nullptr, int startHour = 2);

// A value typed in a round: one of the round slot's values, or a daily value.
struct RoundValue {
    SlotTexts TemperatureData::*slotValue = nullptr;
    QString TemperatureData::*dailyValue = nullptr;
    QString text;
};

// A day as the entry dialog makes a new one: every slot's event times at the
// slot's own hour, the ventilator "FALSE", everything else empty.
TemperatureData NewEntryDay(const QString& date, int startHour);
// The day the round stores: the stored day of `date` (or a new one) with
// `values` put into the slot `slot` and the daily values; the rest kept.
TemperatureData RoundDay(const TemperatureDataMap& days, const QString& date, int startHour,
                         int slot, const std::vector<RoundValue>& values);

// The chart of a patient as a round holds it: his identity and header from
// `patient`, the days from `stored` (an empty text reads as no days).
void TakeRoundChart(_TemperatureData& chart, const WardPatient& patient, const QByteArray& stored);

} // namespace kelvaro
