/*
 * Tests the password hash functions. HashPassword must give argon2id strings that fit
 * PasswordHashLength and show no form of the password. CheckPassword must accept only the exact
 * typed text and report scrambled or cheap stored values as right but due for replacement.
 * NoAccountHash must open only for its own text. Hash wraps HashPassword so that a failure reports
 * its error and the test goes on with an empty string.
 */
#include "db/PasswordHash.h"
#include "common/Scramble.h"

#include <gtest/gtest.h>

namespace kelvaro
{

// Failures name the outcome.
void PrintTo(PasswordCheck check, std::ostream* os)
{
    // Indexed by the enum's value, so this order must follow PasswordCheck's: Wrong, Right,
    // RightButOutdated.
    const char* names[] = {"Wrong", "Right", "RightButOutdated"};
    *os << names[int(check)];
}

namespace
{

QString Hash(const QString& password)
{
    QString hash;
    QString error;
    EXPECT_TRUE(HashPassword(password, hash, &error)) << error.toStdString();
    return hash;
}

TEST(PasswordHash, NeitherThePasswordNorAnyOfItsFormsCanBeReadFromTheHash)
{
    for (const QString& password :
         {QStringLiteral("123456"), QStringLiteral("护士长 喆😀"), QStringLiteral("it's  ")}) {
        const QString hash = Hash(password);
        EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$"))) << hash.toStdString();
        EXPECT_TRUE(IsPasswordHash(hash));
        // The hash must fit in PasswordHashLength characters, so a column of that width stores it
        // whole.
        EXPECT_LE(hash.size(), PasswordHashLength);
        // Neither the plain password nor its scrambled, hex or Base64 form may appear anywhere in
        // the hash text.
        for (const QString& form : {password, Scramble(password), TextToHex(password),
                                    QString::fromLatin1(password.toUtf8().toBase64())})
            EXPECT_FALSE(hash.contains(form)) << hash.toStdString();
    }
}

TEST(PasswordHash, OnePasswordHashedTwiceGivesTwoValues)
{
    const QString first = Hash(QStringLiteral("123456"));
    const QString second = Hash(QStringLiteral("123456"));
    // A fresh random salt for each call makes two hashes of one password differ, yet both check as
    // Right.
    EXPECT_NE(first, second);
    EXPECT_EQ(CheckPassword(first, QStringLiteral("123456")), PasswordCheck::Right);
    EXPECT_EQ(CheckPassword(second, QStringLiteral("123456")), PasswordCheck::Right);
}

// A hash of libsodium's lowest cost, as an older release might have stored it.
const QString CheapHash = QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$lEyUvxpTOsc/"
                                         "HxYCTf0tdg$J4BF2iMiBqZ1nCQ+zTNGqy0B2c7+T6qDT6NxUJymjjw");

TEST(PasswordHash, OnlyTheExactPasswordIsRightAndOldFormsAreToBeReplaced)
{
    const QString hash = Hash(QStringLiteral("pw  "));
    // Blanks in the password count, and letter case counts. Trailing blanks added to the stored
    // value, as a char(n) column pads it, still match, while a hash cut to 40 characters fails. A
    // scrambled value opens only for the plain password, never for the scrambled text typed in.
    // The low-cost hash is right but outdated for pw only, and empty or malformed stored values
    // are always Wrong.
    const struct {
        QString stored;
        QString typed;
        PasswordCheck expected;
    } cases[] = {
        {hash, QStringLiteral("pw  "), PasswordCheck::Right},
        {hash, QStringLiteral("pw"), PasswordCheck::Wrong}, // blanks count
        {hash, QStringLiteral("PW  "), PasswordCheck::Wrong},
        {hash, QString(), PasswordCheck::Wrong},
        {hash + QStringLiteral("   "), QStringLiteral("pw  "), PasswordCheck::Right}, // char(n)
        {hash.left(40), QStringLiteral("pw  "), PasswordCheck::Wrong}, // cut by a narrow column
        {Scramble(QStringLiteral("pw  ")), QStringLiteral("pw  "), PasswordCheck::RightButOutdated},
        {Scramble(QStringLiteral("pw  ")), QStringLiteral("pw"), PasswordCheck::Wrong},
        {Scramble(QStringLiteral("pw  ")), Scramble(QStringLiteral("pw  ")), PasswordCheck::Wrong},
        {Scramble(QStringLiteral("喆")), QStringLiteral("喆"), PasswordCheck::RightButOutdated},
        {CheapHash, QStringLiteral("pw"), PasswordCheck::RightButOutdated},
        {CheapHash, QStringLiteral("pw "), PasswordCheck::Wrong},
        {QString(), QString(), PasswordCheck::Wrong},
        {QStringLiteral("$argon2id$garbage"), QStringLiteral("pw"), PasswordCheck::Wrong},
    };
    // The stored and typed pair is printed with each failure, since several cases share the same
    // expected outcome.
    for (const auto& c : cases)
        EXPECT_EQ(CheckPassword(c.stored, c.typed), c.expected)
            << c.stored.toStdString() << " / " << c.typed.toStdString();
}

// Checked when a login names no account, so that it costs what checking an
// account's hash costs: at the current cost, a hash no typed password opens.
TEST(PasswordHash, TheHashOfNoAccountCostsWhatAnAccountsHashCosts)
{
    // No typed password opens NoAccountHash except the text it was made from, so a login naming no
    // account always fails.
    EXPECT_EQ(CheckPassword(NoAccountHash(), QStringLiteral("no such account")),
              PasswordCheck::Right);
    for (const QString& typed : {QStringLiteral("admin"), QStringLiteral("123456")})
        EXPECT_EQ(CheckPassword(NoAccountHash(), typed), PasswordCheck::Wrong);
}

} // namespace
} // namespace kelvaro
