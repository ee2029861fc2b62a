#pragma once
#include "db/Database.h"

#include <optional>

namespace kelvaro
{

// The accounts of tblUserInfo. Passwords are given as typed and stored as
// hashes (db/PasswordHash.h); no statement carries a password or compares one.

// For the account grid: every account but admin's, by number, without passwords.
QString UserListStatement();

bool UserNumberTaken(Database& db, const QString& number, bool& taken, QString* error = nullptr);
bool AddUser(Database& db, const QString& number, const QString& password, const QString& section,
             QString* error = nullptr);
// An account keeps its number: only the section changes, and the password
// when one is given.
bool UpdateUser(Database& db, int serialNo, const std::optional<QString>& password,
                const QString& section, QString* error = nullptr);
bool DeleteUser(Database& db, int serialNo, QString* error = nullptr);

// The account a number and its password name.
struct AccountMatch {
    int serialNo = 0;
    QString section;
    QString stored;        // the stored form of the password
    bool outdated = false; // that form is to be replaced by a new hash
};

// What a number and a password find: the account with this number (letter
// case aside) whose password `password` is, if any, and whether the number
// names an account at all.
struct AccountSearch {
    std::optional<AccountMatch> match;
    bool numberKnown = false;
};

// Takes as long whether or not the number names an account: when no stored
// hash was there to check, one that no password opens is checked instead.
bool FindAccount(Database& db, const QString& number, const QString& password, AccountSearch& found,
                 QString* error = nullptr);
bool SetPassword(Database& db, int serialNo, const QString& password, QString* error = nullptr);
// Stores a new hash of `password`, the account's password, in place of the
// outdated form found; a password changed meanwhile is left as it is.
// Replaces every password still stored scrambled (which the program itself
// can undo) by its hash, all in one transaction audited as a count under
// `user`; `replaced` says how many. The hashes are made before the
// transaction, so that other workstations wait only for the updates. A
// password changed meanwhile is left as it is.
bool HashScrambledPasswords(Database& db, const QString& user, int& replaced,
                            QString* error = nullptr);
// The same under "系统" at every start of the window and of every command, so
// that no account waits for its next login; a failure goes to the error log
// (the logins still replace them one by one).
void HashPasswordsOfOlderVersions(Database& db);

bool ReplaceOutdatedPassword(Database& db, const AccountMatch& account, const QString& password,
                             QString* error = nullptr);

} // namespace kelvaro
