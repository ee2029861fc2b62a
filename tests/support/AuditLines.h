#pragma once
#include "db/AuditQuery.h"

#include <gtest/gtest.h>

namespace kelvaro::test
{

// The access audit's entries under `user`, oldest first, each as
// "operation detail".
inline QStringList AuditLines(Database& db, const QString& user)
{
    std::vector<AuditRecord> records;
    QString error;
    EXPECT_TRUE(ReadAuditLog(db, {{}, {}, user, {}}, records, &error)) << error.toStdString();
    QStringList lines;
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        lines << record->operation + u' ' + record->detail;
    return lines;
}

} // namespace kelvaro::test
