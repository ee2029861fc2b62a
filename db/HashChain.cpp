/*
 * Keeps two append-only tables, the audit log and the chart history, as hash chains: each row's
 * RowHash is a SHA-256 over the previous row's hash, its own SerialNo and its column values.
 * AppendChained does one append inside a transaction. It takes the shared chain lock, finds the
 * chain's end and next SerialNo, then hashes and inserts. It records the new end in the
 * transaction notes, so later appends in the same transaction continue from it without rereading.
 * ReadChainEnd and LogChainEnds read the current end, and EnsureRowHashColumns adds the RowHash
 * column to tables that lack it.
 */
#include "db/HashChain.h"

#include "common/ErrorLog.h"
#include "common/XmlSafeText.h"
#include "db/InTransaction.h"
#include "db/TableOnFirstUse.h"

#include <QCryptographicHash>

namespace kelvaro
{

namespace
{

// Both chains under one lock: a transaction appending to both can never
// wait for another that holds the other.
constexpr qint64 ChainLockKey = 0x4B454C5641524F + 1;

// SQL Server has no limit clause, so it takes top 1; the other engines share the limit form.
QString LastRowStatement(Engine engine, const QString& table)
{
    if (engine == Engine::SQLServer)
        return QStringLiteral("select top 1 SerialNo, RowHash from %1 order by SerialNo desc")
            .arg(table);
    return QStringLiteral("select SerialNo, RowHash from %1 order by SerialNo desc limit 1")
        .arg(table);
}

QString SequenceCall(const HashChain& chain)
{
    // PostgreSQL folds unquoted identifiers to lower case, so the table and column are passed to
    // pg_get_serial_sequence in lower case.
    return QStringLiteral("nextval(pg_get_serial_sequence('%1', 'serialno'))")
        .arg(chain.table.toLower());
}

// PostgreSQL draws the SerialNo from the table's sequence, as any insert
// there does, in the statement that reads the chain's end; a number a rolled
// back append drew is a gap the chain spans.
bool DrawFromSequence(Database& db, const HashChain& chain, const ChainEnd* known, ChainEnd& end,
                      qint64& next, QString* error)
{
    // Read only when the transaction has no noted end; otherwise null is selected and the noted
    // end is used.
    const QString lastHash =
        QStringLiteral("(select RowHash from %1 order by SerialNo desc limit 1)").arg(chain.table);
    Rows rows;
    // A select without a from clause yields exactly one row, so rows.front() exists once the call
    // succeeds.
    if (!db.Select(QStringLiteral("select %1 as N, %2 as RowHash")
                       .arg(SequenceCall(chain), known ? QStringLiteral("null") : lastHash),
                   rows, error))
        return false;
    next = rows.front().value(QStringLiteral("N")).toLongLong();
    // Without a noted end, the end's SerialNo is taken as next minus one: drawing 42 gives an end
    // of 41 with the newest row's hash.
    end = known ? *known : ChainEnd{next - 1, rows.front().text(QStringLiteral("RowHash"))};
    return true;
}

// The chain's end and the SerialNo of its next row, under the lock: read
// once a transaction, then as its own appends left it. The engines without
// a sequence take the last one plus one.
bool NextLink(Database& db, const HashChain& chain, ChainEnd& end, qint64& next, QString* error)
{
    // Ends are keyed by table name, so the two chains keep separate ends within one transaction.
    const auto& ends = db.transactionNotes().chainEnds;
    const auto found = ends.find(chain.table);
    const ChainEnd* known = found == ends.end() ? nullptr : &found->second;
    if (db.engine() == Engine::PostgreSQL)
        return DrawFromSequence(db, chain, known, end, next, error);
    if (known)
        end = *known;
    else if (!ReadChainEnd(db, chain, end.serialNo, end.hash, error))
        return false;
    // An empty chain reads as SerialNo 0, so its first row is numbered 1.
    next = end.serialNo + 1;
    return true;
}

// Both chains under one lock, taken once a transaction.
bool LockChains(Database& db, QString* error)
{
    TransactionNotes& notes = db.transactionNotes();
    const QString lock =
        TransactionLockStatement(db.engine(), ChainLockKey, QStringLiteral("kelvaro chain"));
    // An empty statement counts as success with nothing to run. chainLocked skips the statement on
    // the second and later appends of a transaction.
    if (notes.chainLocked || lock.isEmpty())
        return true;
    // A failed lock is noted as not locked, so a later append in the same transaction tries it
    // again.
    notes.chainLocked = db.Exec(lock, error);
    return notes.chainLocked;
}

QString InsertStatement(Engine engine, const HashChain& chain, qint64 serialNo,
                        const QStringList& values, const QString& hash, QStringList& bound)
{
    QStringList placeholders;
    const Dialect& dialect = DialectFor(engine);
    for (qsizetype i = 0; i < chain.columns.size(); ++i) {
        // Date-time columns are written as dialect literals, reparsed from the chain's yyyy-MM-dd
        // HH:mm:ss text. Every other value is bound in column order, so `bound` lines up with the
        // ? placeholders.
        if (chain.dateTimeColumns.contains(chain.columns.at(i))) {
            placeholders << DateTimeLiteral(
                dialect,
                QDateTime::fromString(values.at(i), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        } else {
            placeholders << QStringLiteral("?");
            bound << values.at(i);
        }
    }
    // The SerialNo is written explicitly and the hash inline; the hash is hex digits from
    // ChainHash, so it holds no quote.
    const QString insert =
        QStringLiteral("insert into %1 (SerialNo,%2,RowHash) values (%3,%4,'%5')")
            .arg(chain.table, chain.columns.join(u','))
            .arg(serialNo)
            .arg(placeholders.join(u','), hash);
    if (engine != Engine::SQLServer)
        return insert;
    // SQL Server accepts an explicit value for an identity column only while identity_insert is on
    // for that table, hence the wrapping.
    return QStringLiteral("set identity_insert %1 on; %2; set identity_insert %1 off")
        .arg(chain.table, insert);
}

bool HasRowHash(Database& db, const QString& table, bool& found, QString* error)
{
    QString statement;
    switch (db.engine()) {
    // Each engine's catalog is asked for the column. PostgreSQL keeps unquoted names in lower
    // case, so both names are lower case there.
    case Engine::PostgreSQL:
        statement = QStringLiteral("select count(*) as N from information_schema.columns where "
                                   "table_schema = current_schema() and table_name = '%1' and "
                                   "column_name = 'rowhash'")
                        .arg(table.toLower());
        break;
    case Engine::SQLServer:
        statement = QStringLiteral("select count(*) as N from INFORMATION_SCHEMA.COLUMNS where "
                                   "TABLE_NAME = '%1' and COLUMN_NAME = 'RowHash'")
                        .arg(table);
        break;
    case Engine::SQLite:
        statement = QStringLiteral("select count(*) as N from pragma_table_info('%1') where "
                                   "name = 'RowHash'")
                        .arg(table);
        break;
    }
    Rows rows;
    if (!db.Select(statement, rows, error))
        return false;
    // Found when the count is above zero; an empty result counts as not found.
    found = !rows.empty() && rows.front().value(QStringLiteral("N")).toInt() > 0;
    return true;
}

} // namespace

const HashChain& AuditChain()
{
    // Column order fixes the order in which values are hashed, bound and expected from callers.
    // LogTime is the one column written as a date-time literal.
    static const HashChain chain{QStringLiteral("tblAuditLog"),
                                 {QStringLiteral("LogTime"), QStringLiteral("Operator"),
                                  QStringLiteral("Workstation"), QStringLiteral("Operation"),
                                  QStringLiteral("PatientID"), QStringLiteral("SerialNumber"),
                                  QStringLiteral("Detail")},
                                 {QStringLiteral("LogTime")}};
    return chain;
}

const HashChain& HistoryChain()
{
    // Values must come in this column order; ChangeDate is the one date-time column.
    static const HashChain chain{QStringLiteral("tblChartHistory"),
                                 {QStringLiteral("PatientID"), QStringLiteral("SerialNumber"),
                                  QStringLiteral("ChartDate"), QStringLiteral("ChangeDate"),
                                  QStringLiteral("Operator"), QStringLiteral("Action"),
                                  QStringLiteral("DayBefore"), QStringLiteral("DayAfter"),
                                  QStringLiteral("FormerSerialNumber")},
                                 {QStringLiteral("ChangeDate")}};
    return chain;
}

std::vector<HashChain> HashChains()
{
    // Copies of both chains, audit first, for the loops over every chain.
    return {AuditChain(), HistoryChain()};
}

QString ChainDateTime(const QDateTime& value)
{
    // The same format InsertStatement parses date-time columns with, so values given in it turn
    // back into literals.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString RowHashColumn(Engine engine)
{
    // 64 characters holds the hex form of a SHA-256 digest.
    return engine == Engine::SQLServer ? QStringLiteral("RowHash varchar(64)")
                                       : QStringLiteral("RowHash text");
}

bool EnsureRowHashColumns(Database& db, QString* error)
{
    for (const HashChain& chain : HashChains()) {
        // Checks and adds the column per chain through ChangeSchemaOnce; the first chain that
        // fails stops the loop with its error.
        const auto check = [&chain](Database& on, bool& done, QString* reason) {
            return HasRowHash(on, chain.table, done, reason);
        };
        const auto change = [&chain](Database& on, QString* reason) {
            return on.Exec(QStringLiteral("alter table %1 add %2")
                               .arg(chain.table, RowHashColumn(on.engine())),
                           reason);
        };
        if (!ChangeSchemaOnce(db, check, change, error))
            return false;
    }
    return true;
}

QString ChainHash(const QString& previous, qint64 serialNo, const QStringList& values)
{
    // Each field with its length first, so no two rows hash the same text.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each field is prefixed with its UTF-8 byte count and a colon. Values ab, c give 2:ab1:c
    // while a, bc give 1:a2:bc, so moving a boundary changes the digest. An empty previous hash,
    // as on a first row, adds 0:.
    const auto add = [&hash](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':' + bytes);
    };
    add(previous);
    add(QString::number(serialNo));
    for (const QString& value : values)
        add(value);
    return QString::fromLatin1(hash.result().toHex());
}

bool ReadChainEnd(Database& db, const HashChain& chain, qint64& serialNo, QString& hash,
                  QString* error)
{
    Rows rows;
    if (!db.Select(LastRowStatement(db.engine(), chain.table), rows, error))
        return false;
    // An empty table gives SerialNo 0 and an empty hash, which is the previous hash the first row
    // is chained to.
    serialNo = rows.empty() ? 0 : rows.front().value(QStringLiteral("SerialNo")).toLongLong();
    hash = rows.empty() ? QString() : rows.front().text(QStringLiteral("RowHash"));
    return true;
}

void LogChainEnds(Database& db)
{
    for (const HashChain& chain : HashChains()) {
        qint64 serialNo = 0;
        QString hash;
        QString error;
        // Logs either the end or the read error for each chain and returns nothing, so one failing
        // chain does not keep the other from being logged.
        LogError(ReadChainEnd(db, chain, serialNo, hash, &error)
                     ? QStringLiteral("哈希链 %1 末行 %2 哈希 %3")
                           .arg(chain.table)
                           .arg(serialNo)
                           .arg(hash.isEmpty() ? QStringLiteral("（无）") : hash)
                     : QStringLiteral("哈希链 %1 无法读取：%2").arg(chain.table, error));
    }
}

bool AppendChained(Database& db, const HashChain& chain, const QStringList& values, QString* error)
{
    QStringList stored;
    // Values pass through XmlSafeText before hashing, so the hash covers exactly the text that is
    // stored.
    for (const QString& value : values)
        stored << XmlSafeText(value);
    return InTransaction(
        db,
        [&](QString* reason) {
            ChainEnd end;
            qint64 next = 0;
            // The lock is taken before the end is read, so the read, the hash and the insert all
            // happen under it.
            if (!LockChains(db, reason) || !NextLink(db, chain, end, next, reason))
                return false;
            const QString hash = ChainHash(end.hash, next, stored);
            QStringList bound;
            const QString insert = InsertStatement(db.engine(), chain, next, stored, hash, bound);
            if (!db.Exec(insert, bound, reason))
                return false;
            // Noting the new end lets another append to this chain in the same transaction link to
            // this row without reading the table.
            db.transactionNotes().chainEnds[chain.table] = {next, hash};
            return true;
        },
        error);
}

} // namespace kelvaro
