#pragma once
// Another workstation registering an admission number at the same moment as
// the test: on a connection and thread of its own it registers the number in
// a transaction, holds it uncommitted until the test's own registration of
// that number has to wait for it, and then commits. The test's registration
// thus checks the number while the rival's patient is not yet visible.
#include "db/Database.h"
#include "db/Patients.h"

#include <QSqlDriver>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace kelvaro::test
{

class RivalRegistration
{
public:
    // `waiting` is the test's connection, whose registration has to wait for
    // the rival's lock.
    RivalRegistration(const ConnectionSettings& settings, const QString& serialNumber,
                      Database& waiting)
        : waiting_(SqliteHandle(waiting))
    {
        if (waiting_)
            sqlite3_busy_handler(waiting_, &MetTheLock, this);
        std::promise<bool> registered;
        ready_ = registered.get_future();
        thread_ =
            std::thread([this, settings, serialNumber, done = std::move(registered)]() mutable {
                Run(settings, serialNumber, done);
            });
    }
    ~RivalRegistration()
    {
        Finish();
        if (waiting_) // the connection's own timeout back (db/Database.cpp)
            sqlite3_busy_timeout(waiting_, 10000);
    }
    RivalRegistration(const RivalRegistration&) = delete;
    RivalRegistration& operator=(const RivalRegistration&) = delete;

    // True once the rival holds its uncommitted registration.
    bool Holding() { return ready_.get(); }
    // Waits for the rival to commit; false when it could not.
    bool Finish()
    {
        if (thread_.joinable())
            thread_.join();
        return committed_;
    }

private:
    void Run(const ConnectionSettings& settings, const QString& serialNumber,
             std::promise<bool>& registered)
    {
        Database db;
        const PatientRegistration patient{serialNumber,         QStringLiteral("对手"),
                                          QStringLiteral("男"), QStringLiteral("30"),
                                          QStringLiteral("岁"), QStringLiteral("内科"),
                                          QStringLiteral("1"),  QDateTime::currentDateTime()};
        const bool holding = db.Open(settings) && db.Transaction() &&
                             InsertPatient(db, QStringLiteral("RIVAL") + serialNumber, patient);
        registered.set_value(holding);
        if (!holding)
            return;
        WaitForTheOther(db);
        committed_ = db.Commit();
    }

    static sqlite3* SqliteHandle(Database& db)
    {
        const QVariant handle = db.handle().driver()->handle();
        if (db.engine() != Engine::SQLite || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return nullptr;
        return *static_cast<sqlite3* const*>(handle.data());
    }

    // SQLite calls this on the test's connection when it meets the rival's
    // lock: the moment the rival was waiting for. It keeps waiting for the
    // lock as its own timeout would.
    static int MetTheLock(void* self, int calls)
    {
        auto* rival = static_cast<RivalRegistration*>(self);
        if (calls == 0 && !rival->lockMet_.exchange(true))
            rival->met_.set_value();
        sqlite3_sleep(10);
        return calls < 1000 ? 1 : 0;
    }

    // PostgreSQL shows a lock asked for and not yet granted (the test's
    // insert on the unique index waits for this transaction); on SQLite the
    // test's connection says when it meets the lock.
    void WaitForTheOther(Database& db)
    {
        if (db.engine() != Engine::PostgreSQL) {
            met_.get_future().wait_for(std::chrono::seconds(60));
            return;
        }
        for (int look = 0; look < 1000; ++look) {
            Rows rows;
            if (db.Select(QStringLiteral("select count(*) as N from pg_locks where not granted"),
                          rows) &&
                !rows.empty() && rows.front().value(QStringLiteral("N")).toInt() > 0)
                return;
            QThread::msleep(10);
        }
    }

    sqlite3* waiting_;
    std::atomic<bool> lockMet_ = false;
    std::promise<void> met_;
    std::future<bool> ready_;
    std::thread thread_;
    bool committed_ = false;
};

} // namespace kelvaro::test
