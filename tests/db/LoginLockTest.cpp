/*
 * Tests login lockout with two connections standing in for workstations on one database of each
 * engine. Attempts alternate between first() and second, so a pass shows the failure count and the
 * lock live in the database, not in a connection. The tests also check the audit lines per user, a
 * lock ending by time or by an administrator's unlock, and that codes without an account are
 * counted alike. On PostgreSQL they check that simultaneous attempts get at most LockoutFailures
 * passwords checked.
 */
#include "Engines.h"

#include "db/Login.h"
#include "db/LoginLock.h"
#include "db/PasswordHash.h"
#include "support/AuditLines.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <array>
#include <thread>

namespace kelvaro
{

void PrintTo(LoginOutcome::Result result, std::ostream* os)
{
    // Indexed by the enumerator's integer value, so the names must stay in the enum's order.
    const char* names[] = {"Refused", "Accepted", "Locked"};
    *os << names[int(result)];
}

namespace
{

using Result = LoginOutcome::Result;

// Two workstations on one database of each engine, and a nurse whose
// password is "123456".
class LoginLockTest : public kelvaro::test::EngineTest<>
{
protected:
    void SetUpFixture() override
    {
        QString hash, error;
        // The stored hash comes from the same HashPassword whose output the login checks against.
        ASSERT_TRUE(HashPassword(QStringLiteral("123456"), hash, &error));
        ASSERT_TRUE(first().Exec("insert into tblUserInfo([Number],Pwd,SectionName) "
                                 "values('nurse1','" +
                                 hash + "','内科')"));
        // Opened from the same settings as first(), so both connections see the nurse's row.
        ASSERT_TRUE(second.Open(fresh.settings(), &error)) << error.toStdString();
    }

    Database& first() { return fresh.db(); }

    static Result Login(Database& on, const QString& code, const QString& password)
    {
        LoginOutcome outcome;
        QString error;
        // EXPECT, since the helper returns a value; a failed call records a failure and still
        // returns outcome.result.
        EXPECT_TRUE(VerifyLogin(on, code, password, outcome, &error)) << error.toStdString();
        return outcome.result;
    }

    // The lock of `code` ended a minute ago, as if five minutes had passed.
    void LockEnded(const QString& code)
    {
        // Pushes LockedUntil one minute into the past with each engine's own date expression,
        // instead of waiting out the lock.
        const QString past = GetParam() == Engine::PostgreSQL
                                 ? QStringLiteral("now() - interval '1 minute'")
                                 : QStringLiteral("datetime('now', '-1 minutes')");
        ASSERT_TRUE(first().Exec("update tblLoginLock set LockedUntil=" + past + " where Number='" +
                                 code + "'"));
    }

    QStringList Audited(const QString& user) { return test::AuditLines(first(), user); }

    Database second;
};

TEST_P(LoginLockTest, TheFifthWrongPasswordLocksTheCodeOnEveryWorkstation)
{
    // The code is typed in capitals. The fifth wrong password already returns Locked, and after it
    // even the right password is refused on both connections.
    const struct {
        Database* on;
        const char* password;
        Result result;
    } attempts[] = {
        {&first(), "1", Result::Refused},     {&second, "2", Result::Refused},
        {&first(), "3", Result::Refused},     {&second, "4", Result::Refused},
        {&first(), "5", Result::Locked},      {&second, "123456", Result::Locked},
        {&first(), "123456", Result::Locked},
    };
    for (const auto& a : attempts)
        EXPECT_EQ(Login(*a.on, QStringLiteral("NURSE1"), QString::fromUtf8(a.password)), a.result)
            << a.password;
    // The lock is queried with the lower-case code through each connection.
    for (Database* on : {&first(), &second}) {
        bool locked = false;
        ASSERT_TRUE(IsLoginLocked(*on, QStringLiteral("nurse1"), locked));
        EXPECT_TRUE(locked);
    }
    // Expected lines: four numbered failures, an unnumbered fifth failure followed by the lock
    // line, then one line for each later attempt refused without checking the password.
    EXPECT_EQ(Audited(QStringLiteral("nurse1")),
              (QStringList{"登录失败 密码错误（连续第1次）", "登录失败 密码错误（连续第2次）",
                           "登录失败 密码错误（连续第3次）", "登录失败 密码错误（连续第4次）",
                           "登录失败 密码错误", "账户锁定 连续5次密码错误，锁定5分钟",
                           "登录失败 账户锁定中，未检查密码", "登录失败 账户锁定中，未检查密码"}));
}

TEST_P(LoginLockTest, ARightPasswordStartsTheCountAgainAndALockEndsInItsTime)
{
    for (int round = 0; round < 2; ++round) {
        // One short of the limit, then a right password, twice over. If a success did not reset
        // the count, the second round would lock.
        for (int wrong = 0; wrong < LockoutFailures - 1; ++wrong)
            EXPECT_EQ(Login(first(), QStringLiteral("nurse1"), QStringLiteral("x")),
                      Result::Refused);
        EXPECT_EQ(Login(second, QStringLiteral("nurse1"), QStringLiteral("123456")),
                  Result::Accepted);
    }
    // These failures lock the code. LockEnded then ends the lock, and the right password is
    // accepted from the other connection.
    for (int wrong = 0; wrong < LockoutFailures; ++wrong)
        Login(first(), QStringLiteral("nurse1"), QStringLiteral("x"));
    EXPECT_EQ(Login(first(), QStringLiteral("nurse1"), QStringLiteral("123456")), Result::Locked);
    LockEnded(QStringLiteral("nurse1"));
    EXPECT_EQ(Login(second, QStringLiteral("nurse1"), QStringLiteral("123456")), Result::Accepted);
    // The count began anew with the lock: one wrong password locks nothing.
    EXPECT_EQ(Login(first(), QStringLiteral("nurse1"), QStringLiteral("x")), Result::Refused);
}

// The lock does not tell which codes exist: one that names no account is
// counted and locked the same way.
TEST_P(LoginLockTest, ACodeWithoutAnAccountIsLockedLikeAnyOther)
{
    // Starting at 1 makes LockoutFailures - 1 refused attempts, so the next attempt reaches the
    // limit and locks.
    for (int wrong = 1; wrong < LockoutFailures; ++wrong)
        EXPECT_EQ(Login(first(), QStringLiteral("nobody"), QStringLiteral("123456")),
                  Result::Refused);
    EXPECT_EQ(Login(second, QStringLiteral("nobody"), QStringLiteral("123456")), Result::Locked);
    EXPECT_EQ(Audited(QStringLiteral("nobody")).first(),
              QStringLiteral("登录失败 没有此账号（连续第1次）"));
    // The lock on "nobody" leaves nurse1 untouched.
    EXPECT_EQ(Login(first(), QStringLiteral("nurse1"), QStringLiteral("123456")), Result::Accepted);
}

TEST_P(LoginLockTest, TheAdministratorUnlocksAnAccountAndTheAuditSaysWho)
{
    for (int wrong = 0; wrong < LockoutFailures; ++wrong)
        Login(first(), QStringLiteral("nurse1"), QStringLiteral("x"));
    QString error;
    // The unlock goes through the other connection and is audited under the administrator's code,
    // not the nurse's.
    ASSERT_TRUE(UnlockLogin(second, QStringLiteral("nurse1"), QStringLiteral("admin"), &error))
        << error.toStdString();
    EXPECT_EQ(Login(first(), QStringLiteral("nurse1"), QStringLiteral("123456")), Result::Accepted);
    EXPECT_EQ(Audited(QStringLiteral("admin")), QStringList{"解除锁定 账号 nurse1"});
}

// Workstations trying wrong passwords at once: every attempt is held at the
// count's table until all of them wait there, then they go on together.
TEST_P(LoginLockTest, WorkstationsTryingAtOnceHaveNoMoreThanFivePasswordsChecked)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "only a server shows who waits for a lock";
    constexpr int workstations = 10;
    Database holder;
    ASSERT_TRUE(holder.Open(fresh.settings()));
    ASSERT_TRUE(holder.Transaction());
    // The open transaction holds the table lock, so attempts that wait on tblLoginLock stay queued
    // until Commit.
    ASSERT_TRUE(holder.Exec(QStringLiteral("lock table tblLoginLock in exclusive mode")));
    std::array<Result, workstations> results{};
    std::vector<std::thread> tries;
    for (int i = 0; i < workstations; ++i)
        tries.emplace_back([&, i] {
            Database own;
            LoginOutcome outcome;
            // Neither Open nor VerifyLogin is checked here; only the outcome's result is kept.
            own.Open(fresh.settings());
            VerifyLogin(own, QStringLiteral("nurse1"), QStringLiteral("guess%1").arg(i), outcome);
            results[i] = outcome.result;
        });
    // Counts sessions on this database that wait on a lock, read through first(), which holds no
    // lock.
    const auto waiting = [this] {
        Rows rows;
        first().Select(QStringLiteral("select count(*) as n from pg_stat_activity where datname = "
                                      "current_database() and wait_event_type = 'Lock'"),
                       rows);
        return rows.empty() ? 0 : rows.front().value(QStringLiteral("n")).toInt();
    };
    // Polls every 20 ms for up to 60 s until all ten workstations wait.
    const QDeadlineTimer deadline(60000);
    while (waiting() < workstations && !deadline.hasExpired())
        QThread::msleep(20);
    // The count is taken before Commit but asserted only after the joins, because leaving the test
    // with joinable std::thread objects would terminate the process.
    const int held = waiting();
    ASSERT_TRUE(holder.Commit());
    for (std::thread& t : tries)
        t.join();
    ASSERT_EQ(held, workstations);
    const QStringList audited = Audited(QStringLiteral("nurse1"));
    // With 10 workstations and a limit of 5, exactly 5 passwords are checked and the other 5 are
    // refused without a check.
    EXPECT_EQ(audited.filter(QStringLiteral("登录失败 密码错误")).size(), LockoutFailures)
        << audited.join(u'\n').toStdString();
    EXPECT_EQ(audited.filter(QStringLiteral("账户锁定中，未检查密码")).size(),
              workstations - LockoutFailures);
    // Only LockoutFailures - 1 return Refused, because the attempt reaching the limit returns
    // Locked.
    EXPECT_EQ(std::count(results.begin(), results.end(), Result::Refused), LockoutFailures - 1);
    // The right password is still refused afterwards, so the concurrent attempts did lock the
    // code.
    EXPECT_EQ(Login(second, QStringLiteral("nurse1"), QStringLiteral("123456")), Result::Locked);
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginLockTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
