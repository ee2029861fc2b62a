#pragma once
#include "db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <functional>
#include <vector>

namespace kelvaro
{

// Reading the access audit (db/AuditLog.h), for the administrator's dialog
// and the `audit` command: the same rows, the same columns, the same CSV.

// Which entries: days from and to (each included; an invalid date leaves
// that side open), one user, one admission number (empty: any).
struct AuditFilter {
    QDate from, to;
    QString user;
    QString serialNumber;
};

struct AuditRecord {
    QDateTime time;
    QString user, workstation, operation, patientId, serialNumber, detail;
};

// The entries `filter` lets through, newest first.
bool ReadAuditLog(Database& db, const AuditFilter& filter, std::vector<AuditRecord>& records,
                  QString* error = nullptr);
// The same handed to `take` one at a time as they are read, none kept: the
// whole log in constant memory.
bool ReadAuditLogEach(Database& db, const AuditFilter& filter,
                      const std::function<void(const AuditRecord&)>& take,
                      QString* error = nullptr);

// The columns shown and exported: 时间,用户,工作站,操作,住院号,详情.
QStringList AuditColumnTitles();
QStringList AuditColumns(const AuditRecord& record);

// The entries as a CSV document (common/CsvText.h), the titles first.
QByteArray AuditCsv(const std::vector<AuditRecord>& records);

} // namespace kelvaro
