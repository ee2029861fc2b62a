#pragma once
#include "db/Database.h"

namespace kelvaro
{

// On PostgreSQL the workstations log in as a role of their own, not as the
// database administrator's who owns the tables: it may read and write what
// the program needs, and on the audit and the charts' history only read and
// add rows. It owns nothing, so it can neither truncate a table nor drop,
// disable or change a trigger.
struct WorkstationRole {
    QString name;     // letters, digits and "_"; PostgreSQL keeps it in lower case
    QString password; // needed for a role that does not exist yet
};

// Inside init-db's transaction, on the database it has just made as the
// administrator: makes the role when missing, then grants it the program's
// privileges on every table, the view and the sequences, and nothing more.
// Refuses the connecting role itself and a superuser.
bool GrantWorkstationRole(Database& db, WorkstationRole& role, QString* error = nullptr);

} // namespace kelvaro
