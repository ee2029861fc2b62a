/*
 * Tests the guards and hash chains on the append-only tables tblAuditLog and tblChartHistory for
 * each engine. AppendRows fills both tables through the program's own append functions. Unprotect
 * gives the engine's statements for removing a table's triggers. EnsureOnANewConnection reopens
 * the database and runs EnsureFirstUseTables, as a newly started program would, which must put
 * missing guards back and audit that it did. Check runs CheckChain, whose ChainCheck reports
 * whether a chain is whole and where and why it breaks. db() points every helper at `fresh`, or at
 * another database while target_ is set.
 */
#include "Engines.h"

#include "db/AuditLog.h"
#include "db/ChainCheck.h"
#include "db/ChartHistory.h"
#include "db/Schema.h"

namespace kelvaro
{
namespace
{

using test::FreshDatabase;

// The append-only tables' protections and hash chains, on a fresh database
// of each engine.
class AuditProtectionTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        // Fills `fresh` with a schema-only database of the parameter's engine.
        KELVARO_FRESH_DATABASE_OR_SKIP(fresh, GetParam(), FreshDatabase::Contents::Schema);
    }

    // While target_ is set, every helper works on that database instead of `fresh`.
    Database& db() { return target_ ? *target_ : fresh.db(); }
    bool sqlite() const { return GetParam() == Engine::SQLite; }
    // What a program that starts now does: a new connection's first look.
    bool EnsureOnANewConnection(QString* error)
    {
        // The settings are copied before Close so the reopened connection reaches the same
        // database.
        const ConnectionSettings settings = db().settings();
        db().Close();
        // The guards are checked on a connection other than the one that removed them, as happens
        // when a program starts.
        return db().Open(settings, error) && EnsureFirstUseTables(db(), error);
    }

    void Exec(const QString& statement)
    {
        QString error;
        ASSERT_TRUE(db().Exec(statement, &error))
            << statement.toStdString() << ": " << error.toStdString();
    }

    // Three entries of each table, through the program's own appends.
    void AppendRows()
    {
        QString error;
        // Each pass adds one audit entry and one chart history row, so both chains grow in step.
        // The chart rows use days 1 to 3 of March 2015 at 08:00, and DayBefore holds both quote
        // characters.
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(AppendAudit(
                db(),
                {QStringLiteral("nurse%1").arg(i), audit::Login, QStringLiteral("第%1次").arg(i)},
                &error))
                << error.toStdString();
            ChartHistoryEntry entry{QStringLiteral("P1"),
                                    QStringLiteral("20240001"),
                                    QStringLiteral("2015-03-0%1").arg(i),
                                    QDateTime(QDate(2015, 3, i), QTime(8, 0)),
                                    QStringLiteral("nurse"),
                                    QStringLiteral("录入"),
                                    {},
                                    QByteArray("<Group Date=\"x\">'</Group>"),
                                    {}};
            ASSERT_TRUE(AppendChartHistory(db(), entry, &error)) << error.toStdString();
        }
    }

    // The statements that take a table's protections away, whoever may.
    QStringList Unprotect(const QString& table) const
    {
        // SQLite needs each of the table's three triggers dropped by name.
        if (sqlite())
            return {QStringLiteral("drop trigger TR_%1_NoUpdate").arg(table),
                    QStringLiteral("drop trigger TR_%1_NoDelete").arg(table),
                    QStringLiteral("drop trigger TR_%1_NoReplace").arg(table)};
        // Every other engine turns off all user triggers of the table with a single statement.
        return {QStringLiteral("alter table %1 disable trigger user").arg(table)};
    }

    ChainCheck Check(const HashChain& chain)
    {
        // EXPECT covers only whether CheckChain itself ran; whether the chain is whole is left to
        // the caller.
        ChainCheck check;
        QString error;
        EXPECT_TRUE(CheckChain(db(), chain, check, &error)) << error.toStdString();
        return check;
    }

    int Count(const QString& statement)
    {
        Rows rows;
        EXPECT_TRUE(db().Select(statement, rows));
        // The count must be aliased N. A result with no row gives -1, so it cannot pass for a
        // count of zero.
        return rows.empty() ? -1 : rows.front().value(QStringLiteral("N")).toInt();
    }

    FreshDatabase fresh;
    // Not owned. It is set by the one test that needs its own database per case and cleared before
    // that database is destroyed.
    Database* target_ = nullptr; // another fresh database than `fresh`
};

// REPLACE deletes the row it meets without a delete trigger; an insert whose
// key is taken is refused instead.
TEST_P(AuditProtectionTest, AnInsertOverAnExistingKeyIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(AppendRows());
    // Each engine's way of overwriting the row with SerialNo 1 through an insert: SQLite's
    // REPLACE, and an insert with ON CONFLICT ... DO UPDATE.
    const QString forge =
        sqlite() ? QStringLiteral("replace into %1 (SerialNo,%2) values (1,'forged')")
                 : QStringLiteral("insert into %1 (SerialNo,%2) values (1,'forged') on conflict "
                                  "(SerialNo) do update set %2='forged'");
    for (const auto& [table, column] :
         {std::pair{"tblAuditLog", "Operator"}, std::pair{"tblChartHistory", "Operator"}}) {
        const QString statement = forge.arg(QLatin1String(table), QLatin1String(column));
        EXPECT_FALSE(db().Exec(statement)) << statement.toStdString();
        // Beyond the refused statement, no row may carry the forged operator.
        EXPECT_EQ(Count(QStringLiteral("select count(*) as N from %1 where Operator='forged'")
                            .arg(QLatin1String(table))),
                  0)
            << table;
    }
    // A refused forgery leaves both chains intact.
    EXPECT_TRUE(Check(AuditChain()).whole());
    EXPECT_TRUE(Check(HistoryChain()).whole());
}

// Protections taken away are put back by the next program that opens the
// database, and that is audited; a second opening finds them whole.
TEST_P(AuditProtectionTest, MissingProtectionsArePutBackAndAudited)
{
    ASSERT_NO_FATAL_FAILURE(AppendRows()); // a row trigger needs a row
    std::vector<QStringList> attacks;
    // On PostgreSQL a further attack keeps the triggers but swaps their function for one that lets
    // every operation through. Restoration must therefore notice a changed function as well as
    // missing triggers.
    for (const char* table : {"tblAuditLog", "tblChartHistory"})
        attacks.push_back(Unprotect(QLatin1String(table)));
    if (!sqlite())
        attacks.push_back({QStringLiteral(
            "create or replace function kelvaro_append_only() returns trigger language plpgsql "
            "as $$ begin if TG_OP = 'DELETE' then return old; end if; return new; end $$")});
    // Counts the audit entries written when guards are put back.
    const QString restored =
        QStringLiteral("select count(*) as N from tblAuditLog where Operation='%1'")
            .arg(audit::ProtectionRestored);
    // The attacks run one after another on the same database, each starting from what the previous
    // restoration left.
    for (const QStringList& attack : attacks) {
        SCOPED_TRACE(attack.join(u';').toStdString());
        for (const QString& statement : attack)
            ASSERT_NO_FATAL_FAILURE(Exec(statement));
        const int before = Count(restored);
        QString error;
        ASSERT_TRUE(EnsureOnANewConnection(&error)) << error.toStdString();
        // Two reopenings but only one more restoration entry: the first puts the guards back and
        // audits it, and the second finds them whole and writes nothing.
        ASSERT_TRUE(EnsureOnANewConnection(&error)) << error.toStdString();
        EXPECT_EQ(Count(restored), before + 1);
        // After restoration, both tables refuse deletes and updates again.
        for (const char* table : {"tblAuditLog", "tblChartHistory"}) {
            EXPECT_FALSE(db().Exec(QStringLiteral("delete from %1").arg(QLatin1String(table))))
                << table;
            EXPECT_FALSE(
                db().Exec(QStringLiteral("update %1 set Operator='x'").arg(QLatin1String(table))))
                << table;
        }
    }
    // The restoration entries were appended to the audit chain without breaking it.
    EXPECT_TRUE(Check(AuditChain()).whole());
}

TEST_P(AuditProtectionTest, EveryRowIsChainedToTheOneBefore)
{
    ASSERT_NO_FATAL_FAILURE(AppendRows());
    // Each chain from HashChains holds the three appended rows and no row outside the chain.
    for (const HashChain& chain : HashChains()) {
        const ChainCheck check = Check(chain);
        EXPECT_TRUE(check.whole()) << check.fault.toStdString();
        EXPECT_EQ(check.rows, 3) << chain.table.toStdString();
        EXPECT_EQ(check.unchained, 0);
        qint64 last = 0;
        QString hash;
        // The stored chain end must agree with where CheckChain finished, and its hash is 64
        // characters long.
        ASSERT_TRUE(ReadChainEnd(db(), chain, last, hash));
        EXPECT_EQ(check.lastSerialNo, last);
        EXPECT_EQ(check.lastHash, hash);
        EXPECT_EQ(hash.size(), 64);
    }
}

// A save appends to both chains in its own transaction, often several rows:
// those rows, and those after a save that was rolled back, chain on.
TEST_P(AuditProtectionTest, RowsAppendedInOneTransactionChainOn)
{
    // First a rolled-back batch, then a committed one, then one outside any transaction. Six rows
    // remain, and the chain must go on past the vanished batch without counting its rows.
    for (const bool commit : {false, true}) {
        ASSERT_TRUE(db().Transaction());
        ASSERT_NO_FATAL_FAILURE(AppendRows());
        if (commit)
            ASSERT_TRUE(db().Commit());
        else
            db().Rollback();
    }
    ASSERT_NO_FATAL_FAILURE(AppendRows());
    for (const HashChain& chain : HashChains()) {
        const ChainCheck check = Check(chain);
        EXPECT_TRUE(check.whole()) << chain.table.toStdString() << check.fault.toStdString();
        EXPECT_EQ(check.rows, 6) << chain.table.toStdString();
    }
}

// With the protections taken away, whatever is done to the rows breaks the
// chain at the row it touched, and says how.
TEST_P(AuditProtectionTest, AChangedMissingOrSlippedInRowBreaksTheChain)
{
    struct Case {
        const char* statement; // %1: the table; %2: its second row's SerialNo
        const char* reason;
        int at; // 0: the second row; 1: the row after the last
    };
    // For example, with a last SerialNo of 3, second is 2. The update and the delete break the
    // chain at 2, and the slipped-in row gets SerialNo 12 and breaks it there.
    const Case cases[] = {
        {"update %1 set Operator='forged' where SerialNo=%2", "修改", 0},
        {"delete from %1 where SerialNo=%2", "缺少行", 0},
        {"insert into %1 (SerialNo,Operator) values (%2+10,'forged')", "不在哈希链中", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        // Each case damages rows and removes guards, so it gets its own fresh database, reached
        // through target_.
        FreshDatabase own;
        QString reason;
        ASSERT_TRUE(own.Create(GetParam(), FreshDatabase::Contents::Schema, &reason))
            << reason.toStdString();
        target_ = &own.db();
        ASSERT_NO_FATAL_FAILURE(AppendRows());
        for (const HashChain& chain : HashChains()) {
            const ChainCheck whole = Check(chain);
            // This is the row before the last, which is the second of the three when SerialNos are
            // consecutive.
            const qint64 second = whole.lastSerialNo - 1;
            for (const QString& statement : Unprotect(chain.table))
                ASSERT_NO_FATAL_FAILURE(Exec(statement));
            ASSERT_NO_FATAL_FAILURE(
                Exec(QString::fromLatin1(c.statement).arg(chain.table).arg(second)));
            const ChainCheck broken = Check(chain);
            EXPECT_FALSE(broken.whole()) << chain.table.toStdString();
            EXPECT_TRUE(broken.fault.contains(QString::fromUtf8(c.reason)))
                << broken.fault.toStdString();
            // The fault position is the damaged row for an update or delete, and the inserted
            // row's own SerialNo for a slipped-in row.
            EXPECT_EQ(broken.faultSerialNo, c.at == 0 ? second : second + 10);
        }
        // Cleared before `own` is destroyed at the end of the iteration, so db() never points at a
        // closed database.
        target_ = nullptr;
    }
}

// Rows written before the chain existed are counted as such; the chain
// starts after them, in the column added on first use.
TEST_P(AuditProtectionTest, AnOlderDatabaseGetsTheColumnAndChainsAfterItsRows)
{
    // Recreates the audit table with only its older columns and no triggers, so the chain column
    // and the guards are both absent.
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral("drop table tblAuditLog")));
    ASSERT_NO_FATAL_FAILURE(
        Exec(sqlite() ? QStringLiteral("create table tblAuditLog (SerialNo integer primary key "
                                       "autoincrement, LogTime datetime, Operator text, "
                                       "Workstation text, Operation text, PatientID text, "
                                       "SerialNumber text, Detail text)")
                      : QStringLiteral("create table tblAuditLog (SerialNo integer generated by "
                                       "default as identity primary key, LogTime timestamp, "
                                       "Operator citext, Workstation citext, Operation text, "
                                       "PatientID citext, SerialNumber citext, Detail text)")));
    // Two rows written directly, outside any chain.
    for (int i = 0; i < 2; ++i)
        ASSERT_NO_FATAL_FAILURE(
            Exec(QStringLiteral("insert into tblAuditLog (LogTime,Operator,Operation) values "
                                "('2015-03-02 08:00:00','old','登录')")));
    QString error;
    // The reopening adds the column and puts the missing guards back, which writes a restoration
    // entry.
    ASSERT_TRUE(EnsureOnANewConnection(&error)) << error.toStdString();
    ASSERT_TRUE(AppendAudit(db(), {QStringLiteral("nurse"), audit::Login}, &error))
        << error.toStdString();
    const ChainCheck check = Check(AuditChain());
    EXPECT_TRUE(check.whole()) << check.fault.toStdString();
    // The two older rows are counted as unchained, yet the chain that starts after them is whole.
    EXPECT_EQ(check.unchained, 2);
    EXPECT_GE(check.rows, 3); // and the restoration's entry
    // The guards are back on the recreated table.
    EXPECT_FALSE(db().Exec(QStringLiteral("delete from tblAuditLog")));
}

// Runs the suite once per engine from AllEngines.
INSTANTIATE_TEST_SUITE_P(Engines, AuditProtectionTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
