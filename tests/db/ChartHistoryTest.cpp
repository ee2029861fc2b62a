/*
 * Tests the append-only chart history on each engine. Entry builds a row for a patient, chart date
 * and change time, AppendChartHistory stores it, and ReadChartHistory reads rows back under a
 * filter of patient ids and chart date bounds. The tests also cover refusal of updates and
 * deletes, creation of the table on an older database by EnsureTable, patient lookup by serial
 * number, and keeping the history through SQLite backup and compaction.
 */
#include "Engines.h"

#include "db/ChartHistory.h"
#include "db/Maintenance.h"
#include "db/Patients.h"

namespace kelvaro
{
namespace
{

// The serial number is "S-" followed by the patient id. Both day snapshots carry the chart date
// inside, and DayBefore also holds bytes outside ASCII.
ChartHistoryEntry Entry(const QString& patient, const QString& date, const QString& when)
{
    ChartHistoryEntry entry;
    entry.PatientID = patient;
    entry.SerialNumber = QStringLiteral("S-") + patient;
    entry.ChartDate = date;
    // Parsed in the same format the tests pass; a string in another format would give an invalid
    // ChangeDate.
    entry.ChangeDate = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    entry.Operator = QStringLiteral("nurse1");
    entry.Action = QStringLiteral("修改");
    entry.DayBefore = "<Group Date=\"" + date.toLatin1() + "\" >before \xCD\xF5</Group>";
    entry.DayAfter = "<Group Date=\"" + date.toLatin1() + "\" >after</Group>";
    return entry;
}

class ChartHistoryTest : public kelvaro::test::EngineTest<>
{
protected:
    void Append(const ChartHistoryEntry& entry)
    {
        QString error;
        ASSERT_TRUE(AppendChartHistory(fresh.db(), entry, &error)) << error.toStdString();
    }

    QStringList Listed(const ChartHistoryFilter& filter)
    {
        // Each row becomes "patient date", in the order the read returns them.
        ChartHistoryEntryVec entries;
        QString error;
        EXPECT_TRUE(ReadChartHistory(fresh.db(), filter, entries, &error)) << error.toStdString();
        QStringList listed;
        for (const ChartHistoryEntry& entry : entries)
            listed << entry.PatientID + u' ' + entry.ChartDate;
        return listed;
    }

    int Rows()
    {
        // Qualified because inside this class the name Rows refers to this method and hides the
        // type.
        kelvaro::Rows rows;
        EXPECT_TRUE(
            fresh.db().Select(QStringLiteral("select count(*) as N from tblChartHistory"), rows));
        // Gives -1 when no row came back, so a failed count cannot pass for zero.
        return rows.empty() ? -1 : rows.front().value(QStringLiteral("N")).toInt();
    }
};

TEST_P(ChartHistoryTest, KeepsEveryRowAsWrittenAndListsTheNewestFirst)
{
    Append(Entry("P1", "2015-03-02", "2015-03-02 08:00:00"));
    Append(Entry("P2", "2015-03-02", "2015-03-02 09:00:00"));
    Append(Entry("P1", "2015-03-03", "2015-03-03 08:00:00"));
    Append(Entry("P1", "2015-03-02", "2015-03-04 08:00:00"));
    // Same change second as the fourth entry but inserted later, so newest-first order must break
    // the tie by insertion order.
    ChartHistoryEntry sameSecond = Entry("P1", "2015-03-05", "2015-03-04 08:00:00");
    Append(sameSecond);

    // P1's rows by change time, newest first: 03-05 and 03-02 both at 2015-03-04 08:00, the later
    // insert first, then 03-03, then 03-02 from 03-02. Both 03-02 rows are kept because nothing
    // overwrites an earlier row.
    EXPECT_EQ(Listed({{"P1"}, {}, {}}),
              QStringList({"P1 2015-03-05", "P1 2015-03-02", "P1 2015-03-03", "P1 2015-03-02"}));
    // The date bounds apply to the chart date, not to the change time, and include their own day.
    EXPECT_EQ(Listed({{"P1"}, "2015-03-02", "2015-03-02"}),
              QStringList({"P1 2015-03-02", "P1 2015-03-02"}));
    // P2 has only a 03-02 row, which falls before the lower bound.
    EXPECT_EQ(Listed({{"P1", "P2"}, "2015-03-03", {}}),
              QStringList({"P1 2015-03-05", "P1 2015-03-03"}));
    // An empty patient list selects nothing, not everything.
    EXPECT_EQ(Listed({{}, {}, {}}), QStringList());

    ChartHistoryEntryVec entries;
    ASSERT_TRUE(ReadChartHistory(fresh.db(), {{"P1"}, "2015-03-05", {}}, entries));
    ASSERT_EQ(entries.size(), 1u);
    const ChartHistoryEntry& read = entries.front();
    EXPECT_EQ(read.DayBefore, sameSecond.DayBefore); // code page bytes, as written
    EXPECT_EQ(read.DayAfter, sameSecond.DayAfter);
    EXPECT_EQ(read.ChangeDate, sameSecond.ChangeDate);
    EXPECT_EQ(read.SerialNumber, QStringLiteral("S-P1"));
    EXPECT_EQ(read.Operator, QStringLiteral("nurse1"));
    EXPECT_EQ(read.Action, QStringLiteral("修改"));
}

// Not even a statement typed at the database changes or removes a row.
TEST_P(ChartHistoryTest, RefusesEveryUpdateAndDelete)
{
    Append(Entry("P1", "2015-03-02", "2015-03-02 08:00:00"));
    // Each refusal's message must contain the guard's text, so it comes from the table's own guard
    // rather than from some other failure.
    QStringList refused = {QStringLiteral("update tblChartHistory set Operator='x'"),
                           QStringLiteral("delete from tblChartHistory"),
                           QStringLiteral("delete from tblChartHistory where PatientID='P1'")};
    if (GetParam() == Engine::PostgreSQL)
        refused << QStringLiteral("truncate tblChartHistory");
    for (const QString& statement : refused) {
        QString error;
        EXPECT_FALSE(fresh.db().Exec(statement, &error)) << statement.toStdString();
        EXPECT_TRUE(
            error.contains(QStringLiteral("tblChartHistory keeps its rows"), Qt::CaseInsensitive))
            << error.toStdString();
    }
    // The single row is still there and still listed.
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Listed({{"P1"}, {}, {}}), QStringList({"P1 2015-03-02"}));
}

// A database made before the history gets the table, and its guard, on first use.
TEST_P(ChartHistoryTest, AnOlderDatabaseGetsItOnFirstUse)
{
    ASSERT_TRUE(fresh.db().Exec(QStringLiteral("drop table tblChartHistory")));
    QString error;
    ASSERT_TRUE(EnsureTable(fresh.db(), ChartHistoryTable(GetParam()), &error))
        << error.toStdString();
    // A second EnsureTable on the existing table must succeed too.
    ASSERT_TRUE(EnsureTable(fresh.db(), ChartHistoryTable(GetParam()), &error))
        << error.toStdString();
    Append(Entry("P1", "2015-03-02", "2015-03-02 08:00:00"));
    // The recreated table came back with its guard.
    EXPECT_FALSE(fresh.db().Exec(QStringLiteral("delete from tblChartHistory")));
    EXPECT_EQ(Rows(), 1);
}

// A patient deleted is found by the number his chart's history names.
TEST_P(ChartHistoryTest, FindsPatientsByTheirNumberNowAndInTheHistory)
{
    // A current patient whose record has serial S-P1 under content id NOW.
    ASSERT_TRUE(fresh.db().Exec(QStringLiteral("insert into tblInPatientInfo (ContentID, "
                                               "SerialNumber, CurrentStatus) values ('NOW', "
                                               "'S-P1', 1)")));
    Append(Entry("P1", "2015-03-02", "2015-03-02 08:00:00"));
    // P2's own serial is S-P2, so it can only be found through its former serial S-P1.
    ChartHistoryEntry renumbered = Entry("P2", "2015-03-02", "2015-03-02 08:00:00");
    renumbered.FormerSerialNumber = QStringLiteral("S-P1");
    Append(renumbered);

    QStringList found;
    QString error;
    // The search is lower case and still matches all three, through the current record, a history
    // row's serial and a history row's former serial. The result is sorted because its order is
    // not fixed.
    ASSERT_TRUE(FindHistoryPatients(fresh.db(), QStringLiteral("s-p1"), found, &error))
        << error.toStdString();
    found.sort();
    EXPECT_EQ(found, QStringList({"NOW", "P1", "P2"}));
    // found held three ids before this call and is empty after it, so the function replaces the
    // list rather than adding to it.
    ASSERT_TRUE(FindHistoryPatients(fresh.db(), QStringLiteral("nobody"), found, &error));
    EXPECT_EQ(found, QStringList());
}

// The local file's backup and compaction keep the rows and their guard.
TEST_P(ChartHistoryTest, BackupAndCompactionKeepTheHistory)
{
    if (GetParam() != Engine::SQLite)
        GTEST_SKIP() << "a server database is kept with the server's own tools";
    Append(Entry("P1", "2015-03-02", "2015-03-02 08:00:00"));
    QString file;
    QString error;
    // file receives the path of the backup copy, which is then opened on its own below.
    ASSERT_TRUE(BackupDatabase(false, file, &error, fresh.dir())) << error.toStdString();
    ASSERT_TRUE(CompactAccessFile(fresh.db(), &error, fresh.dir())) << error.toStdString();
    ConnectionSettings settings;
    settings.file = file;
    Database backup;
    ASSERT_TRUE(backup.Open(settings));
    // The compacted original and the backup must both keep the row and still refuse a delete.
    for (Database* db : {&fresh.db(), &backup}) {
        ChartHistoryEntryVec entries;
        ASSERT_TRUE(ReadChartHistory(*db, {{"P1"}, {}, {}}, entries));
        EXPECT_EQ(entries.size(), 1u);
        EXPECT_FALSE(db->Exec(QStringLiteral("delete from tblChartHistory")));
    }
}

// Runs the suite once per engine from AllEngines.
INSTANTIATE_TEST_SUITE_P(Engines, ChartHistoryTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
