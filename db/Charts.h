#pragma once
#include "db/Database.h"

#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace kelvaro
{

// The chart rows of tblFebriloInfo: one per patient, its document as text.

// The statement that makes a patient's chart row with an empty document, in
// `dialect`; MakeChartRow runs it in the dialect of `db`.
QString RowMakingStatement(const Dialect& dialect, const QString& patientId,
                           const QString& operatorName,
                           const QDateTime& now = QDateTime::currentDateTime());
bool MakeChartRow(Database& db, const QString& patientId, const QString& operatorName,
                  QString* error = nullptr);

// The stored document of the patient's first chart row (code page bytes);
// none when the patient has no row.
bool ReadChartDocument(Database& db, const QString& patientId, std::optional<QByteArray>& document,
                       QString* error = nullptr);
bool DeleteChartRows(Database& db, const QString& patientId, QString* error = nullptr);
// Takes the patient's registration row for update: a second change of his
// chart waits for this transaction even while he has no chart row yet, so
// that two first saves do not make two rows. On SQLite the transaction itself
// has taken the file. `registered` is false when there is no such patient
// (deleted meanwhile): nothing of his chart may be written then.
bool ClaimChart(Database& db, const QString& patientId, bool& registered, QString* error = nullptr);

// The first chart row of a patient, as a save finds it.
struct ChartRow {
    bool found = false;
    QString serialNo;
    QByteArray document; // code page bytes; empty for an empty or null value
};
bool ReadChartRow(Database& db, const QString& patientId, ChartRow& row, QString* error);
bool WriteChartRow(Database& db, const ChartRow& row, const QByteArray& document, QString* error);

} // namespace kelvaro
