#pragma once
#include <QString>

#include <map>

namespace kelvaro
{

// Where a hash chain ends: its last SerialNo and RowHash.
struct ChainEnd {
    qint64 serialNo = 0;
    QString hash;
};

// What the statements of an open transaction learned that later ones in it
// may rely on; forgotten when it ends. The hash chains (db/HashChain) keep
// here that the transaction holds their lock and where it left each chain,
// so that a save appending several rows takes the lock and reads each
// chain's end once.
struct TransactionNotes {
    bool chainLocked = false;
    std::map<QString, ChainEnd> chainEnds; // by table
};

} // namespace kelvaro
