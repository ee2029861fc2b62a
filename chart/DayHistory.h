#pragma once
#include "model/TemperatureData.h"

#include <QDateTime>
#include <QString>

namespace kelvaro
{

class Database;
class _TemperatureData;

// What changed stored chart days, as the chart's history tells it.
enum class ChartChangeKind {
    Entry,          // a day saved from the entry dialog: 录入 a new day, 修改 a stored one
    WardRound,      // a day saved by the ward round: 批量录入
    Bedside,        // a day saved from the bedside pages: 床旁录入
    Import,         // a chart file over the stored chart: 导入
    Clear,          // 清除
    PatientDeleted, // 删除病人
};

// One change of a patient's stored chart: who, when, what, and under which
// admission number the chart is stored now. `formerSerialNumber` is the
// number the stored chart named when the change carried it over to the
// patient's present one; empty otherwise. `file` is the chart file an import
// read, which the access audit names.
struct ChartHistoryNote {
    QString patientId;
    QString serialNumber;
    QString operatorName;
    QDateTime when;
    ChartChangeKind kind = ChartChangeKind::Entry;
    QString formerSerialNumber;
    QString file;
};
// The note of a change of the open chart by its operator, now.
ChartHistoryNote NoteOf(const _TemperatureData& chart, ChartChangeKind kind,
                        const QDateTime& when = QDateTime::currentDateTime());

// Inside the change's transaction: one row per day that differs between the
// stored days `before` and `after`, written as they are found, so that a
// long chart's rows are never held at once. A chart carried over to a new
// admission number gets a row "住院号变更" for each day it keeps unchanged.
// The access audit gets one entry for the change (chart/ChartAudit.h).
bool RecordChartChange(Database& db, const ChartHistoryNote& note, const TemperatureDataMap& before,
                       const TemperatureDataMap& after, QString* error = nullptr);

// Inside the change's transaction: RecordChartChange from the stored document
// `stored` (what of it can be read; empty: no days) to `after`. The note
// learns the admission number a carried-over document named.
bool RecordReplacedChart(Database& db, ChartHistoryNote note, const QByteArray& stored,
                         const TemperatureDataMap& after, QString* error = nullptr);

// Inside a deletion's transaction: the days of the deleted patient's stored
// document `stored`, one row each; a document that does not read whole for
// him goes into one row as it was (no day, the whole text before), whatever
// the reader makes of it, so that nothing of it is lost with the patient.
bool RecordDeletedChart(Database& db, const ChartHistoryNote& note, const QByteArray& stored,
                        QString* error = nullptr);

} // namespace kelvaro
