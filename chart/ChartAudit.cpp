/*
 * Turns a chart change into one access-audit entry: its kind picks the operation and detail text,
 * then AppendAudit writes it. Day saves name up to DaysNamed changed days, imports name the file
 * and count days, and clearings count days.
 */
#include "chart/ChartAudit.h"

#include "chart/DayHistory.h"
#include "db/AuditLog.h"

namespace kelvaro
{

namespace
{

// A day saved changes one day; a whole chart stored at once is named by its
// first days.
constexpr qsizetype DaysNamed = 3;

QString SavedDaysText(const QStringList& changed)
{
    if (changed.size() <= DaysNamed)
        return changed.join(u'、');
    // For example, five changed days give the first three joined by 、, followed by a suffix
    // carrying 5, the whole count.
    return changed.mid(0, DaysNamed).join(u'、') + QStringLiteral("等%1天").arg(changed.size());
}

QString ChangedDaysText(const QStringList& changed)
{
    return QStringLiteral("%1天有变化").arg(changed.size());
}

} // namespace

bool AuditChartChange(Database& db, const ChartHistoryNote& note, const QStringList& changed,
                      QString* error)
{
    QString operation;
    QString detail;
    switch (note.kind) {
    case ChartChangeKind::Entry:
    case ChartChangeKind::WardRound:
    case ChartChangeKind::Bedside:
        operation = audit::DaySaved;
        detail = SavedDaysText(changed);
        break;
    case ChartChangeKind::Import:
        operation = audit::ChartImported;
        detail = QStringLiteral("文件 %1，%2").arg(note.file, ChangedDaysText(changed));
        break;
    case ChartChangeKind::Clear:
        operation = audit::ChartCleared;
        detail = ChangedDaysText(changed);
        break;
    case ChartChangeKind::PatientDeleted:
        // Writes no entry and still reports success.
        return true;
    }
    return AppendAudit(
        db, {note.operatorName, operation, detail, note.patientId, note.serialNumber}, error);
}

} // namespace kelvaro
