#pragma once
#include <QString>

namespace kelvaro
{

class WardService;

// Writes the FHIR Bundle of the patient `patientId` (FhirBundle.h) to `path`,
// all or nothing, opening his chart through `ward`. A chart the reader cannot
// take whole is not exported, for the record would miss values. The export
// is audited under the ward's user.
bool WriteVitalSignsFile(WardService& ward, const QString& patientId, const QString& path,
                         QString* error = nullptr);

} // namespace kelvaro
