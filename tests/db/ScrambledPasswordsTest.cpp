/*
 * Checks on every engine from AllEngines that HashScrambledPasswords turns each scrambled password
 * into a hash in one call. Hashed and empty passwords are left as they are, and one audit line
 * records the count. SetUp stores four accounts, nurse1 to nurse4. Stored reads their passwords
 * back in Number order, so indexes 0 to 3 match nurse1 to nurse4.
 */
#include "Engines.h"

#include "common/Scramble.h"
#include "db/Login.h"
#include "db/PasswordHash.h"
#include "db/Users.h"
#include "support/AuditLines.h"

namespace kelvaro
{
namespace
{

using test::FreshDatabase;

// Accounts an older version left with scrambled passwords, beside one
// already hashed and one with no password at all.
class ScrambledPasswords : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        KELVARO_FRESH_DATABASE_OR_SKIP(fresh, GetParam(), FreshDatabase::Contents::Schema);
        QString hash;
        // nurse3 gets a real hash, which the replacement must recognise as already hashed and
        // keep.
        ASSERT_TRUE(HashPassword(QStringLiteral("hashed1"), hash));
        const QString accounts[][2] = {
            {QStringLiteral("nurse1"), Scramble(QStringLiteral("123456"))},
            {QStringLiteral("nurse2"), Scramble(QStringLiteral("护士abc"))},
            {QStringLiteral("nurse3"), hash},
            {QStringLiteral("nurse4"), QString()}};
        for (const auto& [number, stored] : accounts)
            ASSERT_TRUE(
                fresh.db().Exec("insert into tblUserInfo([Number],Pwd,SectionName) values('" +
                                number + "','" + stored + "','内科')"));
    }

    QStringList Stored()
    {
        Rows rows;
        EXPECT_TRUE(fresh.db().Select(
            QStringLiteral(
                "select Pwd from tblUserInfo where [Number] like 'nurse%' order by [Number]"),
            rows));
        QStringList stored;
        for (const Row& row : rows)
            stored << row.text(QStringLiteral("Pwd")).trimmed();
        return stored;
    }

    FreshDatabase fresh;
};

TEST_P(ScrambledPasswords, AreAllHashedAtOnceAndAuditedAsACount)
{
    const QStringList before = Stored();
    // Starts at -1 so a call that never sets replaced fails the count check.
    int replaced = -1;
    QString error;
    ASSERT_TRUE(HashScrambledPasswords(fresh.db(), QStringLiteral("系统"), replaced, &error))
        << error.toStdString();
    // Only nurse1 and nurse2 had scrambled passwords.
    EXPECT_EQ(replaced, 2);
    const QStringList after = Stored();
    ASSERT_EQ(after.size(), 4);
    EXPECT_TRUE(IsPasswordHash(after[0]) && IsPasswordHash(after[1]))
        << after.join(u' ').toStdString();
    // nurse3's hash is unchanged, and nurse4 still has no password.
    EXPECT_EQ(after[2], before[2]);
    EXPECT_TRUE(after[3].isEmpty());
    // One audit line for the whole batch, naming the count, not one line per account.
    EXPECT_EQ(test::AuditLines(fresh.db(), QStringLiteral("系统")),
              QStringList{QStringLiteral("旧式密码改为散列 2 个账户")});
    // Each account logs in with the password it had.
    const char* const logins[][2] = {{"nurse1", "123456"}, {"nurse2", "护士abc"}};
    // Each login with the original plain password is accepted against the new hash.
    for (const auto& [number, password] : logins) {
        LoginOutcome outcome;
        ASSERT_TRUE(VerifyLogin(fresh.db(), QString::fromUtf8(number), QString::fromUtf8(password),
                                outcome));
        EXPECT_EQ(outcome.result, LoginOutcome::Accepted) << number;
    }
    // Nothing is left to replace, and nothing more is audited.
    ASSERT_TRUE(HashScrambledPasswords(fresh.db(), QStringLiteral("系统"), replaced, &error));
    // A second run finds nothing scrambled, reports 0 and writes no new audit line.
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(test::AuditLines(fresh.db(), QStringLiteral("系统")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ScrambledPasswords, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
