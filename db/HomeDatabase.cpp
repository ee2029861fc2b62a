#include "db/HomeDatabase.h"

#include "common/ProgramHome.h"
#include "db/Connection.h"
#include "db/Schema.h"
#include "db/StoredConnection.h"

namespace kelvaro
{

namespace
{

// A server that does not answer (a dead host) is given up after this long,
// for each server named, rather than hold the window up.
constexpr int serverConnectTimeoutSeconds = 5;

} // namespace

ConnectionSettings HomeConnectionSettings()
{
    const QString kind = InstalledDatabaseKind();
    ConnectionSettings settings = SettingsForKind(kind, ProgramHome());
    if (IsServerKind(kind)) {
        LoadStoredConnection(settings);
        settings.timeoutSeconds = serverConnectTimeoutSeconds;
    }
    return settings;
}

bool OpenHomeDatabase(Database& db, QString* error)
{
    return db.Open(HomeConnectionSettings(), error) && EnsureFirstUseTables(db, error);
}

} // namespace kelvaro
