/*
 * Runs work inside the caller's open transaction, or in one of its own that it commits on success
 * and rolls back on failure.
 */
#include "db/InTransaction.h"

namespace kelvaro
{

bool InTransaction(Database& db, const std::function<bool(QString* error)>& work, QString* error)
{
    if (db.InTransaction())
        return work(error);
    if (!db.Transaction(error))
        return false;
    if (work(error))
        return db.Commit(error);
    db.Rollback();
    return false;
}

} // namespace kelvaro
