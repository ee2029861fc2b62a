#pragma once
// A fresh database with the program's tables for one benchmark run: a file in
// a temporary directory on SQLite, a database of its own on the PostgreSQL
// server of the KELVARO_TEST_PG_* variables. Both go when it does.
#include "db/Database.h"

#include <QTemporaryDir>

namespace kelvaro::bench
{

class BenchDatabase
{
public:
    explicit BenchDatabase(Engine engine) : engine_(engine) {}
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    // Rows load faster into tables whose indexes are made after them.
    enum class Indexes { Now, Later };
    // Makes the database `name` (unique within the run) and opens `db` on it;
    // says why on stdout when it cannot.
    bool Create(const QString& name, Indexes indexes = Indexes::Now);
    Engine engine() const { return engine_; }
    // Where further connections go.
    const ConnectionSettings& settings() const { return settings_; }

    Database db;

private:
    Engine engine_;
    QTemporaryDir dir_;
    ConnectionSettings server_;
    ConnectionSettings settings_;
    QString serverName_;
};

const char* EngineName(Engine engine);

} // namespace kelvaro::bench
