#pragma once
#include "db/HashChain.h"

namespace kelvaro
{

// A chain recomputed from its table's rows, SerialNo by SerialNo, up to its
// end or its first fault.
struct ChainCheck {
    QString table;
    qint64 rows = 0;      // every row, those before the chain too
    qint64 unchained = 0; // the rows written before the chain existed
    qint64 lastSerialNo = 0;
    QString lastHash;         // of the last row recomputed whole
    qint64 faultSerialNo = 0; // where the chain breaks; 0: it is whole
    QString fault;            // why, for the administrator
    bool whole() const { return fault.isEmpty(); }
};

// Reads `chain`'s rows a page at a time. False only when they cannot be read;
// a broken chain is a `check` with a fault.
bool CheckChain(Database& db, const HashChain& chain, ChainCheck& check, QString* error = nullptr);

} // namespace kelvaro
