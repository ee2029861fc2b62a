#pragma once
#include <QString>

namespace kelvaro
{

class Database;

// Writes the FHIR Bundle of the patient `patientId` (FhirBundle.h) to `path`,
// all or nothing. Reads only: a chart the reader cannot take whole is not
// exported, for the record would miss values.
bool WriteVitalSignsFile(Database& db, const QString& patientId, const QString& path,
                         QString* error = nullptr);

} // namespace kelvaro
