#pragma once
// Another workstation registering an admission number at the same moment as
// the test: on a connection and thread of its own it registers the number in
// a transaction, holds it uncommitted until the test's own registration of
// that number has to wait for it, and then commits. The test's registration
// thus checks the number while the rival's patient is not yet visible.
#include "db/Database.h"
#include "db/Patients.h"

#include <QThread>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace kelvaro::test
{

class RivalRegistration
{
public:
    RivalRegistration(const ConnectionSettings& settings, const QString& serialNumber)
    {
        std::promise<bool> registered;
        ready_ = registered.get_future();
        thread_ =
            std::thread([this, settings, serialNumber, done = std::move(registered)]() mutable {
                Run(settings, serialNumber, done);
            });
    }
    ~RivalRegistration() { Finish(); }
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

    // PostgreSQL shows a lock asked for and not yet granted (the test's
    // insert on the unique index waits for this transaction). SQLite cannot be
    // watched: the test's transaction waits for the file, which a moment's
    // pause gives it time to reach.
    static void WaitForTheOther(Database& db)
    {
        if (db.engine() != Engine::PostgreSQL) {
            QThread::msleep(300);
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

    std::future<bool> ready_;
    std::thread thread_;
    bool committed_ = false;
};

} // namespace kelvaro::test
