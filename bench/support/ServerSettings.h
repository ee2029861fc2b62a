#pragma once
// The PostgreSQL server the benchmarks use: the KELVARO_TEST_PG_* variables
// that scripts/services prints, as the tests read them.
#include "db/Database.h"

namespace kelvaro::bench
{

// False when KELVARO_TEST_PG_HOST is not set.
inline bool ServerSettings(ConnectionSettings& settings)
{
    const auto env = [](const char* name) { return qEnvironmentVariable(name); };
    if (env("KELVARO_TEST_PG_HOST").isEmpty())
        return false;
    settings.engine = Engine::PostgreSQL;
    const QString port = env("KELVARO_TEST_PG_PORT");
    settings.ServerName =
        env("KELVARO_TEST_PG_HOST") + (port.isEmpty() ? QString() : QStringLiteral(":") + port);
    settings.DBUser = env("KELVARO_TEST_PG_USER");
    settings.DBPassword = env("KELVARO_TEST_PG_PASSWORD");
    settings.DBName = env("KELVARO_TEST_PG_DB");
    return true;
}

} // namespace kelvaro::bench
