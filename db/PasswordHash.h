#pragma once
#include <QString>

namespace kelvaro
{

// Passwords are kept as salted Argon2id hashes (libsodium's crypto_pwhash_str
// strings, at most 128 characters), checked in the program and never compared
// in SQL. Older installations kept them scrambled, which anyone can reverse;
// such a value is still recognised so that its account can log in once and
// have it replaced by a hash.

// The longest stored form of a password.
inline constexpr int PasswordHashLength = 128;

// A new hash of `password`, with a salt of its own: two accounts with one
// password get different values. Fails only when the memory it needs is not
// to be had.
bool HashPassword(const QString& password, QString& hash, QString* error = nullptr);

enum class PasswordCheck {
    Wrong,
    Right,
    RightButOutdated, // right, but stored scrambled or hashed at an older cost: store anew
};

// Whether `typed` is the password `stored` holds. An empty password or an
// empty stored value never matches.
PasswordCheck CheckPassword(const QString& stored, const QString& typed);

// A hash at the current cost of a password no account has: checked in place
// of an account's, it makes a code that names no account cost the time of
// one that does.
const QString& NoAccountHash();

// Whether `stored` is a hash rather than the old scrambled form.
bool IsPasswordHash(const QString& stored);

} // namespace kelvaro
