/*
 * Checks EnsureTable on an empty database of each engine. The fixture opens its own connection
 * with createFile set, and Tables() counts the definition's table through CountTables. One test
 * has two threads, each on its own connection, call EnsureTable in lockstep with the main thread,
 * which drops the table between rounds; the unique index must still hold at the end. The other
 * test checks that a definition with a failing statement leaves no table, that a repeated call on
 * an existing table still succeeds, and that a call inside an open transaction is refused.
 */
#include "Engines.h"

#include "db/TableOnFirstUse.h"

#include <barrier>
#include <thread>

namespace kelvaro
{
namespace
{

using test::FreshDatabase;

// Two statements, table then unique index; the duplicate insert at the end of the race test fails
// only if the second statement ran too.
const TableDefinition Table{
    QStringLiteral("tblFirstUse"),
    {QStringLiteral("create table tblFirstUse (Code varchar(20))"),
     QStringLiteral("create unique index IX_FirstUse_Code on tblFirstUse (Code)")}};

// An empty database of each engine, as an older installation meets a table
// that came after it.
class TableOnFirstUseTest : public kelvaro::test::EngineTest<FreshDatabase::Contents::Nothing>
{
protected:
    // Opens a copy of the fresh settings with createFile set; the program threads later open with
    // the unmodified settings.
    void SetUpFixture() override
    {
        ConnectionSettings create = fresh.settings();
        create.createFile = true;
        QString error;
        ASSERT_TRUE(db.Open(create, &error)) << error.toStdString();
    }

    // count starts at -1 and stays there if CountTables fails, so a failed count never passes as 0
    // or 1.
    int Tables()
    {
        int count = -1;
        QString error;
        EXPECT_TRUE(CountTables(db, {Table.name}, count, &error)) << error.toStdString();
        return count;
    }

    Database db;
};

// Programs starting at once on a database without the table, round after
// round: each finds the table made, whole, and none fails.
TEST_P(TableOnFirstUseTest, ProgramsStartingAtOnceMakeItOnce)
{
    constexpr int Rounds = 40;
    // Three parties, the main thread and both programs. In each round all meet at the first wait
    // once the table is dropped, the programs race in EnsureTable, and all meet at the second wait
    // before the main thread counts.
    std::barrier step(3);
    const auto program = [&](QStringList& failures) {
        Database own;
        const bool open = own.Open(fresh.settings());
        for (int round = 0; round < Rounds; ++round) {
            step.arrive_and_wait();
            // Kept as the message when Open failed; a failing EnsureTable writes its own message
            // into it.
            QString error = QStringLiteral("cannot connect");
            if (!open || !EnsureTable(own, Table, &error))
                failures << error;
            step.arrive_and_wait();
        }
    };
    QStringList failures;
    QStringList otherFailures;
    std::thread one(program, std::ref(failures)), other(program, std::ref(otherFailures));
    int missing = 0;
    for (int round = 0; round < Rounds; ++round) {
        // Result unchecked: in round 0 the table does not exist yet, so the drop fails harmlessly.
        db.Exec(QStringLiteral("drop table tblFirstUse"));
        step.arrive_and_wait();
        step.arrive_and_wait();
        // Adds 1 for each round whose count is not exactly 1.
        missing += Tables() != 1;
    }
    one.join();
    other.join();
    // Both lists are compared to an empty list, so any message either program collected is
    // printed.
    EXPECT_EQ(failures + otherFailures, QStringList());
    EXPECT_EQ(missing, 0);
    // Its index came with it.
    EXPECT_TRUE(db.Exec(QStringLiteral("insert into tblFirstUse (Code) values ('a')")));
    EXPECT_FALSE(db.Exec(QStringLiteral("insert into tblFirstUse (Code) values ('a')")));
}

TEST_P(TableOnFirstUseTest, ATableThatCannotBeMadeWholeIsNotMadeAtAll)
{
    TableDefinition broken = Table;
    // The third statement names a column that does not exist, so it fails after the table was
    // already created.
    broken.statements << QStringLiteral("create index IX_Broken on tblFirstUse (NoSuchColumn)");
    QString error;
    EXPECT_FALSE(EnsureTable(db, broken, &error));
    EXPECT_FALSE(error.isEmpty());
    // Zero tables: the create from the first statement did not survive the failure.
    EXPECT_EQ(Tables(), 0);
    EXPECT_TRUE(EnsureTable(db, Table, &error)) << error.toStdString();
    EXPECT_TRUE(EnsureTable(db, Table, &error)) << error.toStdString();
    EXPECT_EQ(Tables(), 1);

    // With a transaction already open on db, EnsureTable must refuse; the rollback ends that
    // transaction.
    ASSERT_TRUE(db.Transaction());
    EXPECT_FALSE(EnsureTable(db, Table, &error));
    db.Rollback();
}

INSTANTIATE_TEST_SUITE_P(Engines, TableOnFirstUseTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
