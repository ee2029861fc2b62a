#pragma once
#include "model/ChartContent.h"

#include <QString>

namespace kelvaro
{

class Database;

// The chart data manager: the open patient's chart content, loaded from and
// stored in the database. The main window's one manager is the chart session
// that the chart page, the entry dialog and printing share; every store
// leaves it holding what was stored, and a store or load that finds the
// patient deleted closes it.
class _TemperatureData : public ChartContent
{
public:
    explicit _TemperatureData(Database* db) : db_(db) {}

    // Database operations, in their own unit.
    bool LoadChart();
    bool SaveChart();
    bool ClearChart();
    // What LoadChart does with the stored text once read (empty: no document);
    // the days held stay when they are already its days.
    bool TakeStoredDocument(const QByteArray& stored);

    QString Operator;

private:
    Database* db_;
};

} // namespace kelvaro
