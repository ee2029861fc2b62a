/*
 * Checks that the append-only protections of tblAuditLog and tblChartHistory are present and
 * restores any that are missing. Expected gathers the protections AppendOnlyProtections gives for
 * each table. EnsureProtections passes ChangeSchemaOnce two callbacks: a check, which fills
 * `missing` and reports done when nothing is missing, and a restore, which runs each missing
 * protection's statements and then appends an audit entry.
 */
#include "db/Protections.h"

#include "common/ErrorLog.h"
#include "db/AppendOnly.h"
#include "db/AuditLog.h"
#include "db/TableOnFirstUse.h"

#include <algorithm>

namespace kelvaro
{

namespace
{

std::vector<Protection> Expected(Engine engine)
{
    std::vector<Protection> expected;
    for (const QString& table : ProtectedTables()) {
        for (Protection& protection : AppendOnlyProtections(engine, table)) {
            // Protections are matched by name only, so one returned for both tables is kept once,
            // from the first table that yields it.
            const bool known = std::any_of(
                expected.begin(), expected.end(),
                [&protection](const Protection& other) { return other.name == protection.name; });
            if (!known)
                expected.push_back(std::move(protection));
        }
    }
    return expected;
}

QString Names(const std::vector<Protection>& protections)
{
    QStringList names;
    for (const Protection& protection : protections)
        names << protection.name;
    return names.join(QStringLiteral(", "));
}

} // namespace

QStringList ProtectedTables()
{
    return {QStringLiteral("tblAuditLog"), QStringLiteral("tblChartHistory")};
}

bool EnsureProtections(Database& db, QString* error)
{
    const std::vector<Protection> expected = Expected(db.engine());
    std::vector<Protection> missing;
    const auto check = [&](Database& on, bool& done, QString* reason) {
        if (!MissingProtections(on, expected, missing, reason))
            return false;
        done = missing.empty();
        return true;
    };
    const auto restore = [&](Database& on, QString* reason) {
        for (const Protection& protection : missing) {
            for (const QString& statement : protection.restore) {
                if (!on.Exec(statement, reason))
                    return false;
            }
        }
        // The audit entry names every restored protection. It is written through the same
        // connection as the restoring statements, and a failure to write it fails the restore.
        return AppendAudit(on, {audit::SystemUser, audit::ProtectionRestored, Names(missing)},
                           reason);
    };
    QString reason;
    if (ChangeSchemaOnce(db, check, restore, &reason)) {
        // On success a message is logged only when something was restored. On failure the names
        // still missing are logged with the reason, and the reason is copied to `error` when a
        // slot is given.
        if (!missing.empty())
            LogError(QStringLiteral("审计保护已恢复：") + Names(missing));
        return true;
    }
    LogError(QStringLiteral("审计保护缺失（%1），无法恢复：%2").arg(Names(missing), reason));
    if (error)
        *error = reason;
    return false;
}

} // namespace kelvaro
