#pragma once
#include "db/Database.h"
#include "db/TableOnFirstUse.h"

#include <QByteArray>
#include <QDateTime>
#include <vector>

namespace kelvaro
{

// The chart's history (tblChartHistory): every change of a stored chart day,
// with the day before and after it, written in the change's own transaction.
// Append-only: nothing in the program updates or deletes its rows, and on
// SQLite and PostgreSQL triggers refuse it to anyone else; deleting a patient
// keeps his.

struct ChartHistoryEntry {
    QString PatientID;    // the patient's ContentID
    QString SerialNumber; // his admission number, as the chart named it after the change
    QString ChartDate;    // the day's key, "yyyy-MM-dd"
    QDateTime ChangeDate;
    QString Operator;
    QString Action; // 录入, 修改, 批量录入, 导入, 清除, 删除病人, 住院号变更
    QByteArray DayBefore;       // the day's <Group> element, code page bytes; empty: no day
    QByteArray DayAfter;        // the same after the change; empty: the day is gone
    QString FormerSerialNumber; // when the change carried the chart over from that number
};
using ChartHistoryEntryVec = std::vector<ChartHistoryEntry>;

// The table, its indexes and the triggers that keep it append-only, as
// init-db makes them, and EnsureTable in a database made before it.
TableDefinition ChartHistoryTable(Engine engine);

// Appends one row; meant for the transaction of the change it records.
bool AppendChartHistory(Database& db, const ChartHistoryEntry& entry, QString* error = nullptr);

// The rows of some patients, newest first, for the chart days from
// `firstDate` to `lastDate` ("yyyy-MM-dd"; empty: no bound).
struct ChartHistoryFilter {
    QStringList patientIds;
    QString firstDate, lastDate;
};
bool ReadChartHistory(Database& db, const ChartHistoryFilter& filter, ChartHistoryEntryVec& entries,
                      QString* error = nullptr);

// The patients who have admission number `serialNumber` now or had it in
// their chart's history: a deleted patient is found by his number still.
bool FindHistoryPatients(Database& db, const QString& serialNumber, QStringList& patientIds,
                         QString* error = nullptr);

} // namespace kelvaro
