/*
 * Checks that AddMissingIndexes restores the program's indexes when two connections run it at the
 * same moment, on each engine. Each round drops every listed index. Two threads then open their
 * own connections, meet at a latch and add the indexes together. Both calls must succeed and every
 * index must exist afterwards; five rounds repeat the race.
 */
#include "Engines.h"

#include "db/Indexes.h"

#include <latch>
#include <thread>

using namespace kelvaro;

// A database made before the program kept an index gets it when a program
// starts on it, also when two start at the same moment.
class MissingIndexes : public kelvaro::test::EngineTest<>
{
protected:
    void DropIndexes()
    {
        // An ASSERT failure here returns only from this helper, not from the test. Each drop works
        // because the previous round re-added every index.
        for (const QString& name : test::ProgramIndexNames())
            ASSERT_TRUE(fresh.db().Exec(QStringLiteral("drop index ") + name));
    }
};

TEST_P(MissingIndexes, TwoProgramsAddThemAtOnce)
{
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        DropIndexes();
        // Each thread opens its connection first and then waits, so the slower open cannot keep
        // the two AddMissingIndexes calls apart.
        std::latch start(2);
        bool added[2] = {false, false};
        QString errors[2];
        const auto program = [&](int i) {
            Database db;
            const bool open = db.Open(fresh.settings(), &errors[i]);
            start.arrive_and_wait();
            // A failed open leaves added[i] false, with its reason already in errors[i].
            added[i] = open && AddMissingIndexes(db, &errors[i]);
        };
        std::thread first(program, 0), second(program, 1);
        first.join();
        second.join();
        EXPECT_TRUE(added[0]) << errors[0].toStdString();
        EXPECT_TRUE(added[1]) << errors[1].toStdString();
        // Read through the fixture's connection after both threads have joined.
        const QStringList names = test::IndexNames(fresh.db());
        for (const QString& name : test::ProgramIndexNames())
            EXPECT_TRUE(names.contains(name)) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MissingIndexes, kelvaro::test::AllEngines(),
                         kelvaro::test::EngineName);
