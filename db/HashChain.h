#pragma once
#include "db/Database.h"

#include <QStringList>
#include <vector>

namespace kelvaro
{

// The hash chains over the append-only tables (tblAuditLog, tblChartHistory):
// each row's RowHash is the SHA-256 of the row before it (its RowHash; none
// for the first) and of its own SerialNo and fields in the chain's order, so
// a row changed, removed or slipped in shows where the recomputed chain
// breaks. A row is appended in its own transaction under one lock for both
// chains, so the workstations append one after another and never fork it.
//
//   AppendChained(db, AuditChain(), {now, user, …}, &error);

// A chained table and its fields in the order they are hashed; those in
// `dateTimeColumns` are given and hashed as "yyyy-MM-dd HH:mm:ss".
struct HashChain {
    QString table;
    QStringList columns;
    QStringList dateTimeColumns;
};
const HashChain& AuditChain();
const HashChain& HistoryChain();
std::vector<HashChain> HashChains();

// The text a date and time is written and hashed as.
QString ChainDateTime(const QDateTime& value);

// The column the chain keeps its hashes in, as `create table` names it.
QString RowHashColumn(Engine engine);
// Adds the column to a table made before the chains (on first use, under
// the schema guard); one read when both tables have it.
bool EnsureRowHashColumns(Database& db, QString* error = nullptr);

// Appends one row of `chain` with `values` in its column order, hashed to
// the chain's end. Joins an open transaction, or makes its own.
bool AppendChained(Database& db, const HashChain& chain, const QStringList& values,
                   QString* error = nullptr);

// The chain's last row: its SerialNo (0 when the table is empty) and hash
// (empty when written before the chain).
bool ReadChainEnd(Database& db, const HashChain& chain, qint64& serialNo, QString& hash,
                  QString* error = nullptr);
// Writes each chain's last SerialNo and hash to the error log, so that a
// rewrite of the chain's whole tail is caught against it later
// (`kelvaro verify --anchor`).
void LogChainEnds(Database& db);

// The hash of a row whose predecessor's hash is `previous`.
QString ChainHash(const QString& previous, qint64 serialNo, const QStringList& values);

} // namespace kelvaro
