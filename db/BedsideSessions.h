#pragma once
#include "db/Database.h"
#include "db/TableOnFirstUse.h"

#include <optional>

namespace kelvaro
{

// The sessions of the bedside pages (tblBedsideSession), kept in the database
// so that any server behind a load balancer serves any request. A session is
// found by the hash of its token: the token itself, which the browser holds in
// its cookie, is never stored. Times are seconds since the epoch.

struct BedsideSession {
    QString user, section;
    qint64 lastSeen = 0;
};

// The table as init-db makes it.
TableDefinition BedsideSessionTable(Engine engine);

bool AddBedsideSession(Database& db, const QString& tokenHash, const BedsideSession& session,
                       QString* error = nullptr);
// The session of `tokenHash`; none when there is no such session.
bool FindBedsideSession(Database& db, const QString& tokenHash,
                        std::optional<BedsideSession>& session, QString* error = nullptr);
bool TouchBedsideSession(Database& db, const QString& tokenHash, qint64 now,
                         QString* error = nullptr);
bool EndBedsideSession(Database& db, const QString& tokenHash, QString* error = nullptr);
// Every session last seen before `before`.
bool EndIdleBedsideSessions(Database& db, qint64 before, QString* error = nullptr);

} // namespace kelvaro
