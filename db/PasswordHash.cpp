#include "db/PasswordHash.h"

#include "common/ReportError.h"
#include "common/Scramble.h"

#include <sodium.h>

namespace kelvaro
{

namespace
{

// libsodium's interactive cost, two passes over 64 MiB: a login answers in
// well under half a second on a ward workstation (bench/login measures it).
constexpr unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t MemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

static_assert(crypto_pwhash_STRBYTES == PasswordHashLength);

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The old form is Scramble of the password; compared in constant time.
bool SameScramble(const QString& stored, const QString& typed)
{
    const QString scrambled = Scramble(typed);
    return scrambled.size() == stored.size() &&
           sodium_memcmp(scrambled.constData(), stored.constData(),
                         size_t(stored.size()) * sizeof(QChar)) == 0;
}

PasswordCheck CheckHash(const QByteArray& hash, const QByteArray& typed)
{
    if (crypto_pwhash_str_verify(hash.constData(), typed.constData(),
                                 static_cast<unsigned long long>(typed.size())) != 0)
        return PasswordCheck::Wrong;
    return crypto_pwhash_str_needs_rehash(hash.constData(), OpsLimit, MemLimit) == 0
               ? PasswordCheck::Right
               : PasswordCheck::RightButOutdated;
}

} // namespace

bool HashPassword(const QString& password, QString& hash, QString* error)
{
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (!SodiumReady() ||
        crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          OpsLimit, MemLimit) != 0)
        return ReportError(QStringLiteral("内存不足，无法生成密码散列"), error);
    hash = QString::fromLatin1(out);
    return true;
}

// Made once with this module's cost from the password "no such account"
// (tests check that it is still at the current cost).
const QString& NoAccountHash()
{
    static const QString hash =
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$2Mb1Sjkb8dU+uO7VmGU8mg$"
                       "Tuc4s7nJy4QILLlTKXioayooUpOPEr8K3ezxl2xrwpU");
    return hash;
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

// Neither form holds a blank, so blanks around it are a fixed-width column's
// padding.
PasswordCheck CheckPassword(const QString& stored, const QString& typed)
{
    const QString value = stored.trimmed();
    if (value.isEmpty() || typed.isEmpty() || !SodiumReady())
        return PasswordCheck::Wrong;
    if (IsPasswordHash(value))
        return CheckHash(value.toLatin1(), typed.toUtf8());
    return SameScramble(value, typed) ? PasswordCheck::RightButOutdated : PasswordCheck::Wrong;
}

} // namespace kelvaro
