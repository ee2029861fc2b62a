/*
 * Reads and writes the accounts of tblUserInfo. Before any insert or update, HashLiteral turns
 * each typed password into a quoted hash literal and widens the password column first. FindAccount
 * checks every row of a number with CheckPassword and reports outdated matches, so the caller can
 * call ReplaceOutdatedPassword, whose condition leaves alone a password changed meanwhile.
 * HashScrambledPasswords makes all its hashes before any write, then stores them and one audit row
 * in a single transaction.
 */
#include "db/Users.h"

#include "common/ErrorLog.h"
#include "common/Scramble.h"
#include "db/AuditLog.h"
#include "db/InTransaction.h"
#include "db/PasswordColumn.h"
#include "db/PasswordHash.h"
#include "db/RowExists.h"

namespace kelvaro
{

namespace
{

// The literal of a new hash of `password`, the column made wide enough first.
bool HashLiteral(Database& db, const QString& password, QString& literal, QString* error)
{
    QString hash;
    if (!HashPassword(password, hash, error) || !WidenPasswordColumn(db, error))
        return false;
    // The hash goes through Quoted and between single quotes, so the literal can follow "Pwd=" as
    // it stands.
    literal = u'\'' + Quoted(hash) + u'\'';
    return true;
}

// Any stored form without the argon2 prefix counts as scrambled; the same text selects the rows
// and guards each of their updates.
const QString StillScrambled = QStringLiteral("Pwd not like '$argon2%'");

// A condition that holds while the password is still stored as `stored`. An
// old scrambled form is recognised without being written into the statement,
// which would carry it to traces and server logs.
QString StillStoredAs(const QString& stored)
{
    // A hashed form is matched exactly, so the update finds no row once another hash has replaced
    // it; a scrambled form only requires that the row is still not a hash.
    if (IsPasswordHash(stored))
        return "Pwd='" + Quoted(stored) + u'\'';
    return StillScrambled;
}

// The condition is appended after the SerialNo test, so it must be empty or begin with " and ".
bool StorePassword(Database& db, int serialNo, const QString& password, const QString& condition,
                   QString* error)
{
    QString hash;
    return HashLiteral(db, password, hash, error) &&
           db.Exec("update tblUserInfo set Pwd=" + hash +
                       " where SerialNo=" + QString::number(serialNo) + condition,
                   error);
}

} // namespace

QString UserListStatement()
{
    return QStringLiteral("select SerialNo,[Number],SectionName from tblUserInfo \t\t\twhere "
                          "[Number]<>'admin' order by [Number]");
}

bool UserNumberTaken(Database& db, const QString& number, bool& taken, QString* error)
{
    return RowExists(db, "select SerialNo from tblUserInfo where [Number]='" + Quoted(number) + "'",
                     taken, error);
}

bool AddUser(Database& db, const QString& number, const QString& password, const QString& section,
             QString* error)
{
    QString hash;
    return HashLiteral(db, password, hash, error) &&
           db.Exec("insert into tblUserInfo([Number],Pwd,SectionName) Values('" + Quoted(number) +
                       "'," + hash + ",'" + Quoted(section) + "')",
                   error);
}

bool UpdateUser(Database& db, int serialNo, const std::optional<QString>& password,
                const QString& section, QString* error)
{
    QString hash;
    if (password && !HashLiteral(db, *password, hash, error))
        return false;
    // Without a password only SectionName is set; with one, Pwd comes first and needs the comma
    // after its literal.
    return db.Exec("update tblUserInfo set " + (password ? "Pwd=" + hash + u',' : QString()) +
                       "SectionName='" + Quoted(section) +
                       "' where SerialNo=" + QString::number(serialNo),
                   error);
}

bool DeleteUser(Database& db, int serialNo, QString* error)
{
    return db.Exec("delete from tblUserInfo where SerialNo=" + QString::number(serialNo), error);
}

bool FindAccount(Database& db, const QString& number, const QString& password, AccountSearch& found,
                 QString* error)
{
    Rows rows;
    // Rows come lowest SerialNo first, so when one password opens two rows with the same number,
    // the earlier account wins.
    if (!db.Select("select SerialNo,SectionName,Pwd from tblUserInfo where [Number]='" +
                       Quoted(number) + "' order by SerialNo",
                   rows, error))
        return false;
    // numberKnown depends only on whether any row came back, before any password is checked; match
    // starts empty.
    found = {std::nullopt, !rows.empty()};
    bool hashChecked = false;
    for (const Row& row : rows) {
        const QString stored = row.text(QStringLiteral("Pwd"));
        // Trimming is only for the hash test; CheckPassword gets the stored text as read.
        hashChecked = hashChecked || IsPasswordHash(stored.trimmed());
        const PasswordCheck check = CheckPassword(stored, password);
        // Both a right and a right-but-outdated check count as a match; the latter marks the
        // stored form for replacement.
        if (check != PasswordCheck::Wrong) {
            found.match = AccountMatch{row.value(QStringLiteral("SerialNo")).toInt(),
                                       row.text(QStringLiteral("SectionName")), stored,
                                       check == PasswordCheck::RightButOutdated};
            return true;
        }
    }
    // When no row held a hash (no rows, or only scrambled ones), one check against NoAccountHash
    // takes the time a real hash check would.
    if (!hashChecked)
        CheckPassword(NoAccountHash(), password);
    return true;
}

bool SetPassword(Database& db, int serialNo, const QString& password, QString* error)
{
    // No condition: the new hash replaces whatever is stored.
    return StorePassword(db, serialNo, password, {}, error);
}

bool HashScrambledPasswords(Database& db, const QString& user, int& replaced, QString* error)
{
    replaced = 0;
    Rows rows;
    if (!db.Select(QStringLiteral("select SerialNo,Pwd from tblUserInfo where ") + StillScrambled,
                   rows, error))
        return false;
    QStringList updates;
    for (const Row& row : rows) {
        bool readable = false;
        const QString password = Unscramble(row.text(QStringLiteral("Pwd")).trimmed(), &readable);
        QString hash;
        if (!readable || password.isEmpty())
            continue; // no password anyone could type: it never proves right
        // Hashing happens here, outside the transaction, so the later lock covers only the
        // updates.
        if (!HashLiteral(db, password, hash, error))
            return false;
        // Each update repeats the scrambled test, so a row hashed elsewhere since the select is
        // left untouched.
        updates << "update tblUserInfo set Pwd=" + hash +
                       " where SerialNo=" + row.text(QStringLiteral("SerialNo")) + " and " +
                       StillScrambled;
    }
    if (updates.isEmpty())
        return true;
    const auto store = [&](QString* reason) {
        for (const QString& update : updates) {
            if (!db.Exec(update, reason))
                return false;
        }
        // One audit row carries the count, e.g. "3 个账户" for three updates.
        return AppendAudit(
            db, {user, audit::PasswordsHashed, QStringLiteral("%1 个账户").arg(updates.size())},
            reason);
    };
    if (!InTransaction(db, store, error))
        return false;
    // The count is of prepared updates, including any that matched no row because the password
    // changed meanwhile.
    replaced = int(updates.size());
    return true;
}

void HashPasswordsOfOlderVersions(Database& db)
{
    QString error;
    int replaced = 0;
    // A failure is only logged; the count is not used.
    if (!HashScrambledPasswords(db, QStringLiteral("系统"), replaced, &error))
        LogError(QStringLiteral("旧式密码改为散列失败，错误原因：") + error);
}

bool ReplaceOutdatedPassword(Database& db, const AccountMatch& account, const QString& password,
                             QString* error)
{
    // The condition is built from the form seen at login, so a password set after that check is
    // not overwritten.
    return StorePassword(db, account.serialNo, password, " and " + StillStoredAs(account.stored),
                         error);
}

} // namespace kelvaro
