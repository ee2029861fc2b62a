#pragma once
#include <QString>

namespace kelvaro
{

class Database;
class _TemperatureData;

// Opens the patient's chart in `chart` and writes its document to `path`,
// exactly its bytes. A patient without a chart row gets one first.
bool ExportChartFile(Database& db, _TemperatureData& chart, const QString& patientId,
                     const QString& path, QString* error = nullptr);

// Opens the patient's chart in `chart`, reads `path` up to its first zero byte
// and, when the reader accepts the text for this patient and admission,
// stores its days as a new document in place of the stored chart (also one
// that could not be read: the import is how such a chart is repaired).
// Anything else changes nothing, and `chart` keeps showing the stored chart
// (or is closed when the patient was deleted meanwhile); `*error` then says
// why, for the user.
bool ImportChartFile(Database& db, _TemperatureData& chart, const QString& patientId,
                     const QString& path, QString* error = nullptr);

} // namespace kelvaro
