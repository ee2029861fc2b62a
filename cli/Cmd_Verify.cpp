/*
 * Checks every hash chain of the home database and, with --anchor, that a hash noted earlier is
 * still in one of them. Each chain is checked and printed in turn, and the anchor is looked up
 * after all of them. The exit code is 1 when the anchor is gone or a chain breaks, else 0.
 */
#include "cli/Commands.h"

#include "cli/CommandOptions.h"
#include "db/ChainCheck.h"
#include "db/HomeDatabase.h"

#include <QRegularExpression>
#include <QTextStream>

namespace kelvaro
{

namespace
{

int Fail(const QString& message)
{
    QTextStream(stderr) << "kelvaro: verify: " << message << "\n";
    return 1;
}

// Without --anchor the anchor stays empty and the result is true. A given one is trimmed and
// lowercased before the pattern test, so an uppercase 64-digit hex hash passes.
bool ReadAnchor(const QStringList& args, QString& anchor, QString& error)
{
    std::map<QString, QString> values;
    if (!ParseOptions(args, {}, values, error, {QStringLiteral("--anchor")}))
        return false;
    const auto given = values.find(QStringLiteral("--anchor"));
    if (given == values.end())
        return true;
    anchor = given->second.trimmed().toLower();
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-f]{64}$"));
    if (!sha256.match(anchor).hasMatch()) {
        error = QStringLiteral("--anchor %1 不是哈希值（64 位十六进制数）").arg(given->second);
        return false;
    }
    return true;
}

// One line per chain: whole, or where and why it breaks.
void Print(const ChainCheck& check)
{
    QTextStream out(stdout);
    if (check.whole())
        out << check.table << '\t' << check.rows << '\t' << check.lastSerialNo << '\t'
            << check.lastHash << '\n';
    else
        out << check.table << '\t' << check.faultSerialNo << '\t' << check.fault << '\n';
    // Written to stderr, so stdout keeps exactly one tab-separated line per chain.
    if (check.unchained > 0)
        QTextStream(stderr) << "kelvaro: verify: " << check.table << " 的前 " << check.unchained
                            << " 行写于哈希链之前，无法校验（不算错误）\n";
}

// Sets held when any chain's table has a row whose RowHash equals the anchor. Every table is
// queried even after a match, and a failed query returns false.
bool HoldsAnchor(Database& db, const QString& anchor, bool& held, QString* error)
{
    held = false;
    for (const HashChain& chain : HashChains()) {
        Rows rows;
        if (!db.Select(QStringLiteral("select count(*) as N from %1 where RowHash = '%2'")
                           .arg(chain.table, anchor),
                       rows, error))
            return false;
        held = held || (!rows.empty() && rows.front().value(QStringLiteral("N")).toInt() > 0);
    }
    return true;
}

} // namespace

int RunVerifyCommand(const QStringList& args)
{
    QString anchor, error;
    if (!ReadAnchor(args, anchor, error))
        return Fail(error);
    Database db;
    if (!OpenHomeDatabase(db, &error))
        return Fail(QStringLiteral("连接数据库失败：") + error);
    bool whole = true;
    // Each chain is printed before the outcome is decided, so every broken chain is listed, not
    // only the first; a chain that cannot be read stops the command.
    for (const HashChain& chain : HashChains()) {
        ChainCheck check;
        if (!CheckChain(db, chain, check, &error))
            return Fail(QStringLiteral("读取 %1 失败：%2").arg(chain.table, error));
        Print(check);
        whole = whole && check.whole();
    }
    LogChainEnds(db);
    // True when no anchor was given, so the check below passes. A vanished anchor is reported
    // ahead of a broken chain.
    bool held = true;
    if (!anchor.isEmpty() && !HoldsAnchor(db, anchor, held, &error))
        return Fail(QStringLiteral("读取哈希链失败：") + error);
    if (!held)
        return Fail(QStringLiteral("哈希链中已没有锚定的哈希 %1：链尾被改写或删除").arg(anchor));
    if (!whole)
        return Fail(QStringLiteral("审计记录或体温单历史已被篡改"));
    return 0;
}

} // namespace kelvaro
