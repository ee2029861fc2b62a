#pragma once
#include "db/Database.h"

#include <QStringList>

namespace kelvaro
{

// One admission number, one patient: a unique index on
// tblInPatientInfo.SerialNumber, comparing as the column does (letter case
// aside), guards the registration's check against a second workstation or
// listener registering the same number at the same moment.

// The statement that makes the index; init-db runs it with the schema.
QString UniqueAdmissionNumberStatement();

// Adds the index to a database made before it existed, once and race-free.
// A database whose patients already share numbers is left as it is: `shared`
// then lists those numbers (and is empty otherwise).
bool EnsureUniqueAdmissionNumbers(Database& db, QStringList& shared, QString* error = nullptr);

} // namespace kelvaro
