/*
 * Adds a unique index on tblInPatientInfo.SerialNumber to an existing database, unless its
 * patients already share admission numbers. EnsureUniqueAdmissionNumbers gives ChangeSchemaOnce a
 * check (is the index there) and a change (list the duplicates, and make the index only when there
 * are none).
 */
#include "db/AdmissionNumbers.h"

#include "db/RowExists.h"
#include "db/TableOnFirstUse.h"

namespace kelvaro
{

namespace
{

const QString IndexName = QStringLiteral("UX_InPatient_SerialNumber");

} // namespace

QString UniqueAdmissionNumberStatement()
{
    return QStringLiteral("create unique index ") + IndexName +
           QStringLiteral(" on tblInPatientInfo (SerialNumber)");
}

bool EnsureUniqueAdmissionNumbers(Database& db, QStringList& shared, QString* error)
{
    // Cleared first, so that it is empty whenever the change does not fill it.
    shared.clear();
    const auto check = [](Database& on, bool& done, QString* reason) {
        return HasIndex(on, IndexName, done, reason);
    };
    const auto change = [&shared](Database& on, QString* reason) {
        // When the select lists any number, the && skips the index, because a unique index cannot
        // be made over duplicates; the change still returns true.
        return SelectColumn(on,
                            QStringLiteral("select SerialNumber from tblInPatientInfo group by "
                                           "SerialNumber having count(*) > 1"),
                            QStringLiteral("SerialNumber"), shared, reason) &&
               (!shared.isEmpty() || on.Exec(UniqueAdmissionNumberStatement(), reason));
    };
    return ChangeSchemaOnce(db, check, change, error);
}

} // namespace kelvaro
