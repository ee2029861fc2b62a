#pragma once
#include "chart/_temperaturedata.h"

#include <QDate>
#include <memory>
#include <vector>

namespace kelvaro
{

class Database;

// Whose charts a ward's print holds.
enum class WardPrintWho {
    InHospital,    // "病区在院病人": every patient in hospital now
    RecordsInWeek, // those whose page of the week holds a recorded day
};

// One page of a ward's print: a patient's chart and its page holding the date.
struct WardPrintPage {
    std::unique_ptr<_TemperatureData> chart;
    int week = 1;
};

// A section's charts for the week of one date, one page a patient, in bed
// order; `leftOut` counts the patients whose stay does not reach that week.
struct WardPrintSet {
    std::vector<WardPrintPage> pages;
    int leftOut = 0;
};

// The page of a chart whose stay began on `admission` (yyyy-MM-dd) that holds
// `date`; 0 when the date lies before the stay.
int PageHoldingDate(const QString& admission, const QDate& date);

// Reads the charts of `section` for the week of `date`. The charts are read,
// not opened: nothing of them is audited here, the caller audits the print.
bool LoadWardPrintSet(Database& db, const QString& section, const QDate& date, WardPrintWho who,
                      WardPrintSet& set, QString* error = nullptr);

// What the audit says of a ward's print: the section, the week, how many patients.
QString WardPrintDetail(const QString& section, const QDate& weekOf, int patients);

} // namespace kelvaro
