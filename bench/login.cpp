// How long a login takes now that passwords are slow hashes: the login's
// check of an account whose password is a hash, and the first login of an
// account whose password is still scrambled (checked, hashed and stored).
// A login should answer within half a second.
//
// The times are also given as ratios to a floor measured in the same run, so
// that they can be compared on a busy machine: BLAKE2b over as much memory
// as one hash fills (64 MiB), the hash's own building block.
#include "db/Login.h"
#include "common/Scramble.h"
#include "db/Schema.h"
#include "db/Users.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace kelvaro;

namespace
{

constexpr int Rounds = 9;
const QString Password = QStringLiteral("123456");

QTextStream out(stdout);

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void Figure(const QString& name, double value, const char* unit = "")
{
    out << name << ": " << QString::number(value, 'f', 2) << unit << "\n";
    out.flush();
}

bool Prepare(Database& db, const QString& file, QString* error)
{
    ConnectionSettings settings;
    settings.file = file;
    settings.createFile = true;
    return db.Open(settings, error) && CreateSchema(db, error) &&
           AddUser(db, QStringLiteral("nurse"), Password, QStringLiteral("内科"), error);
}

void StoreScrambled(Database& db)
{
    db.Exec("update tblUserInfo set Pwd='" + Scramble(Password) + "'");
}

bool LogIn(Database& db)
{
    LoginOutcome outcome;
    return VerifyLogin(db, QStringLiteral("nurse"), Password, outcome) &&
           outcome.result == LoginOutcome::Accepted;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Database db;
    QString error;
    if (!Prepare(db, dir.filePath(QStringLiteral("QMDB.mdb")), &error)) {
        out << "cannot make the database: " << error << "\n";
        return 1;
    }
    const QByteArray memory(64 * 1024 * 1024, 'k');
    std::vector<double> floors, logins, firstLogins;
    bool ok = true;
    // Taking turns, so that each meets the same moments of a busy machine.
    for (int round = 0; round < Rounds; ++round) {
        floors.push_back(Milliseconds(
            [&] { QCryptographicHash::hash(memory, QCryptographicHash::Blake2b_512); }));
        logins.push_back(Milliseconds([&] { ok = LogIn(db) && ok; }));
        StoreScrambled(db);
        firstLogins.push_back(Milliseconds([&] { ok = LogIn(db) && ok; }));
    }
    const double floor = Median(floors);
    Figure(QStringLiteral("login"), Median(logins), " ms");
    Figure(QStringLiteral("login replacing a scrambled password"), Median(firstLogins), " ms");
    Figure(QStringLiteral("BLAKE2b of 64 MiB"), floor, " ms");
    Figure(QStringLiteral("login / BLAKE2b of 64 MiB"), Median(logins) / floor);
    Figure(QStringLiteral("login replacing a scrambled password / BLAKE2b of 64 MiB"),
           Median(firstLogins) / floor);
    if (!ok)
        out << "a login failed\n";
    return ok ? 0 : 1;
}
