/*
 * Runs work in the caller's open transaction or a new one, committing on success and rolling back
 * on failure.
 */
#include "db/Transaction.h"

namespace kelvaro
{

bool RunInTransaction(Database& db, const std::function<bool(QString*)>& work, QString* error)
{
    if (db.InTransaction())
        return work(error);
    if (!db.Transaction(error))
        return false;
    if (!work(error)) {
        db.Rollback();
        return false;
    }
    return db.Commit(error);
}

} // namespace kelvaro
