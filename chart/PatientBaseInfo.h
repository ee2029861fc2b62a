#pragma once
#include <QString>

namespace kelvaro
{

class Database;
class _TemperatureData;
struct PatientHeader;

// Fills the header fields of `chart` (SerialNumber, Name, Sex, Age, AgeUnit,
// InHospitalSection, BedNo and the two dates as "yyyy-MM-dd") from the patient
// whose ContentID is its PatientID, read from the patient source of `db`.
// False when the patient is not there (fields unchanged, *error empty) or the
// read failed (*error says why).
bool ReadPatientBaseInfo(Database& db, _TemperatureData& chart, QString* error = nullptr);
// The same from a header read already.
void TakePatientHeader(_TemperatureData& chart, const PatientHeader& patient);

// The ContentID of the patient with admission number `serialNumber`; false
// when there is no such patient, several, or the read failed.
bool FindContentIdBySerial(Database& db, const QString& serialNumber, QString& contentId,
                           QString* error = nullptr);

} // namespace kelvaro
