#pragma once
#include <QString>

namespace kelvaro
{

class Database;
class _TemperatureData;

// Both work on a chart opened already (the ward's OpenPatientChart).

// Writes the chart's document to `path`, exactly its bytes, and audits the
// export under the chart's operator.
bool ExportChartFile(Database& db, const _TemperatureData& chart, const QString& path,
                     QString* error = nullptr);

// Reads `path` up to its first zero byte and, when the reader accepts the
// text for the chart's patient and admission, stores its days as a new
// document in place of the stored chart (also one that could not be read: the
// import is how such a chart is repaired). Anything else changes nothing, and
// `chart` keeps showing the stored chart (or is closed when the patient was
// deleted meanwhile); `*error` then says why, for the user.
bool ImportChartFile(Database& db, _TemperatureData& chart, const QString& path,
                     QString* error = nullptr);

} // namespace kelvaro
