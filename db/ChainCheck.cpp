/*
 * Recomputes a table's hash chain from its rows, in SerialNo order and 2000 rows a page, each hash
 * built from the previous row's hash, the row's serial number and the chain's columns. CheckChain
 * resets the result, then asks for the page after the last serial number checked; CheckRow counts
 * each row, moves the position forward and stops the walk at the first fault. Hashless rows before
 * the first hashed one are counted as unchained rather than faulted.
 */
#include "db/ChainCheck.h"

namespace kelvaro
{

namespace
{

constexpr int PageRows = 2000;

// Pages are keyed on SerialNo, not offsets: each starts after `after`, so SQL Server takes `top`
// and the others `limit`.
QString PageStatement(Engine engine, const HashChain& chain, qint64 after)
{
    const QString columns =
        QStringLiteral("SerialNo,") + chain.columns.join(u',') + QStringLiteral(",RowHash");
    if (engine == Engine::SQLServer)
        return QStringLiteral("select top %1 %2 from %3 where SerialNo > %4 order by SerialNo")
            .arg(PageRows)
            .arg(columns, chain.table)
            .arg(after);
    return QStringLiteral("select %1 from %2 where SerialNo > %3 order by SerialNo limit %4")
        .arg(columns, chain.table)
        .arg(after)
        .arg(PageRows);
}

QStringList Fields(const HashChain& chain, const Row& row)
{
    QStringList fields;
    for (const QString& column : chain.columns)
        fields << (chain.dateTimeColumns.contains(column) ? ChainDateTime(row.dateTime(column))
                                                          : row.text(column));
    return fields;
}

// One row against the chain so far; false at a fault.
bool CheckRow(const HashChain& chain, const Row& row, ChainCheck& check)
{
    const qint64 serialNo = row.value(QStringLiteral("SerialNo")).toLongLong();
    const QString stored = row.text(QStringLiteral("RowHash"));
    const bool started = !check.lastHash.isEmpty();
    ++check.rows;
    // Rows with no hash before the chain has begun predate it: they are skipped, but lastSerialNo
    // still moves so paging goes on.
    if (stored.isEmpty() && !started) {
        ++check.unchained;
        check.lastSerialNo = serialNo;
        return true;
    }
    // A gap the chain spans is a number a rolled back append drew; one it
    // does not span held a row.
    const bool gap = check.lastSerialNo != 0 && serialNo != check.lastSerialNo + 1;
    if (stored.isEmpty()) {
        check.faultSerialNo = serialNo;
        check.fault = QStringLiteral("行不在哈希链中（链外插入）");
    } else if (ChainHash(check.lastHash, serialNo, Fields(chain, row)) != stored) {
        check.faultSerialNo = gap ? check.lastSerialNo + 1 : serialNo;
        check.fault = gap ? QStringLiteral("缺少行（序号不连续）")
                          : QStringLiteral("行已被修改或不在链中（哈希不符）");
    }
    // A fault leaves lastSerialNo and lastHash at the last good row.
    if (!check.whole())
        return false;
    check.lastSerialNo = serialNo;
    check.lastHash = stored;
    return true;
}

} // namespace

bool CheckChain(Database& db, const HashChain& chain, ChainCheck& check, QString* error)
{
    check = ChainCheck{};
    check.table = chain.table;
    for (;;) {
        Rows rows;
        if (!db.Select(PageStatement(db.engine(), chain, check.lastSerialNo), rows, error))
            return false;
        for (const Row& row : rows) {
            if (!CheckRow(chain, row, check))
                return true;
        }
        // A short page is the table's end; a full one may have more, so exactly 2000 rows cost one
        // more, empty select.
        if (rows.size() < size_t(PageRows))
            return true;
    }
}

} // namespace kelvaro
