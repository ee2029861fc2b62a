#pragma once
#include "db/AuditQuery.h"
#include "db/Database.h"

#include <gtest/gtest.h>

namespace kelvaro::test
{

// Every entry of the access audit, oldest first, as
// "user|operation|patient key|住院号|detail".
inline QStringList AuditRecords(Database& db)
{
    std::vector<AuditRecord> records;
    QString error;
    EXPECT_TRUE(ReadAuditLog(db, {}, records, &error)) << error.toStdString();
    QStringList lines;
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        lines << QStringList{record->user, record->operation, record->patientId,
                             record->serialNumber, record->detail}
                     .join(u'|');
    return lines;
}

// From now on the database refuses every new entry of the audit, as one that
// cannot write them would.
inline void RefuseAuditEntries(Database& db)
{
    const QString trigger =
        db.engine() == Engine::PostgreSQL
            ? QStringLiteral("create trigger TR_NoAudit before insert on tblAuditLog for each row "
                             "execute function kelvaro_append_only()")
            : QStringLiteral("create trigger TR_NoAudit before insert on tblAuditLog begin "
                             "select raise(abort, 'no audit'); end");
    QString error;
    ASSERT_TRUE(db.Exec(trigger, &error)) << error.toStdString();
}

} // namespace kelvaro::test
