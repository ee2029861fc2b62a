#pragma once
// Fresh databases on every engine the tests can reach, so that one test body
// runs against SQLite and PostgreSQL alike:
//
//   class MyTest : public kelvaro::test::EngineTest<> {
//   protected:
//       void SetUpFixture() override { /* what the fixture adds to fresh.db() */ }
//   };
//   INSTANTIATE_TEST_SUITE_P(Engines, MyTest, kelvaro::test::AllEngines(),
//                            kelvaro::test::EngineName);
//
// PostgreSQL is reached through the KELVARO_TEST_PG_* variables that
// scripts/services prints; without them the PostgreSQL cases are skipped.
#include "db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace kelvaro::test
{

class FreshDatabase
{
public:
    enum class Contents { Nothing, Schema };

    FreshDatabase() = default;
    ~FreshDatabase();
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    // Makes a new database on `engine`: with Nothing, SQLite has no file yet
    // and PostgreSQL an empty database; with Schema the program's tables are
    // made and db() is open on them. False with the reason on failure.
    bool Create(Engine engine, Contents contents, QString* reason);
    // PostgreSQL databases are made on `server` (a test's own, see
    // PrivateServer.h) instead of the shared test server; call before Create.
    void UseServer(const ConnectionSettings& server) { server_ = server; }
    // False when the engine asked for is not set up for the tests at all.
    bool configured() const { return configured_; }

    // The database kind of the installation ("Access" or "PostgreSQL").
    QString kind() const;
    // A directory of the test's own; for SQLite it holds "QMDB.mdb".
    QString dir() const { return dir_.path(); }
    // Where the database is; open further connections with these.
    const ConnectionSettings& settings() const { return settings_; }
    Database& db() { return db_; }

private:
    bool CreateServerDatabase(QString* reason);
    bool ServerSettings(ConnectionSettings& admin) const;

    QTemporaryDir dir_;
    ConnectionSettings settings_;
    Database db_;
    QString serverDatabase_; // PostgreSQL database to drop at the end
    std::optional<ConnectionSettings> server_;
    bool configured_ = true;
};

// The server settings of the test cluster; false when none is configured.
bool TestServerSettings(ConnectionSettings& settings);
// The test cluster over TCP, where it speaks SSL with a certificate for
// KELVARO_TEST_PG_TLS_HOST signed by KELVARO_TEST_PG_CA (scripts/services);
// false when it does not.
bool TestTlsServerSettings(ConnectionSettings& settings);

// The indexes the program keeps on its tables, by name in lower case.
QStringList ProgramIndexNames();
// The names of the database's indexes in lower case, read from the engine's
// catalog.
QStringList IndexNames(Database& db);

inline auto AllEngines()
{
    return testing::Values(Engine::SQLite, Engine::PostgreSQL);
}

inline std::string EngineName(const testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

} // namespace kelvaro::test

namespace kelvaro
{
// Test names and failure messages show the engine by name.
inline void PrintTo(Engine engine, std::ostream* out)
{
    *out << (engine == Engine::SQLite ? "SQLite" : "PostgreSQL");
}
} // namespace kelvaro

// Skips when the engine is not configured, fails when it is but does not work.
#define KELVARO_FRESH_DATABASE_OR_SKIP(fresh, engine, contents)                                    \
    do {                                                                                           \
        QString reason_;                                                                           \
        if (!(fresh).Create((engine), (contents), &reason_)) {                                     \
            if (!(fresh).configured())                                                             \
                GTEST_SKIP() << reason_.toStdString();                                             \
            FAIL() << reason_.toStdString();                                                       \
        }                                                                                          \
    } while (false)

namespace kelvaro::test
{

// A test whose body runs once per engine, each time on a fresh database: with
// the program's tables, or none with Contents::Nothing. SetUpFixture() adds what
// the fixture needs once the database is there.
template <FreshDatabase::Contents contents = FreshDatabase::Contents::Schema>
class EngineTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        KELVARO_FRESH_DATABASE_OR_SKIP(fresh, GetParam(), contents);
        SetUpFixture();
    }
    virtual void SetUpFixture() {}
    Database& db() { return fresh.db(); }

    FreshDatabase fresh;
};

} // namespace kelvaro::test
