/*
 * Tests how charts are stored in tblFebriloInfo and read back, on every engine. The cases cover
 * the statement that makes a patient's row, the empty row made on first load, round trips of days
 * and typed text, clearing, a chart with no patient, logged failures, and carry-over after the
 * admission number changes. They also cover refusal to overwrite an unreadable stored document,
 * day saves from two connections, and saving after a lost server connection. Most tests open a
 * chart, load it, change days through EditDays or SaveDay, then open a new chart to compare Days
 * and document text. ChartRows and Store read and replace the stored row directly.
 */
#include "ChartFixture.h"

#include "chart/ChartRow.h"
#include "chart/DaySave.h"
#include "chart/PatientBaseInfo.h"
#include "db/Dialect.h"
#include "model/ChartDocument.h"
#include "support/DoctypeCharts.h"

using namespace kelvaro;
using kelvaro::test::ChartTest;
using kelvaro::test::SampleDay;

namespace
{

// Text that breaks careless statements: a quote, a date delimiter, brackets,
// doubled colons and characters beyond GB2312.
const QString awkward = QStringLiteral("O'Brien 张喆 #1# [x] a::b");

using PersistenceTest = ChartTest;

TEST(ChartRowStatement, IsWrittenInTheDialectOfTheKind)
{
    const QDateTime when(QDate(2015, 3, 7), QTime(8, 5, 9));
    const QString start = QStringLiteral("insert into tblFebriloInfo(PatientID,BodyTempData,"
                                         "CreateDate,Operator) Values('P1',");
    // The SQLite dialect writes null for the chart and a date between # signs with doubled colons.
    // Both server dialects write '' and a quoted date, and double the quote in an operator such as
    // o'k, giving 'o''k'.
    EXPECT_EQ(RowMakingStatement(DialectFor(Engine::SQLite), QStringLiteral("P1"),
                                 QStringLiteral("nurse1"), when),
              start + QStringLiteral("null,#2015-03-07 08::05::09#,'nurse1');"));
    for (const Engine server : {Engine::SQLServer, Engine::PostgreSQL}) {
        EXPECT_EQ(RowMakingStatement(DialectFor(server), QStringLiteral("P1"),
                                     QStringLiteral("o'k"), when),
                  start + QStringLiteral("'','2015-03-07 08:05:09','o''k');"));
    }
}

TEST_P(PersistenceTest, FirstLoadMakesOneEmptyRowAndTheNextFindsIt)
{
    auto chart = Open(fresh.db(), patient);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(chart->LoadChart());
    for (int load = 0; load < 2; ++load) {
        // The first round checks the row made by the first load. The second loads again and still
        // expects one row, so a load that finds the row adds no other.
        if (load == 1) {
            ASSERT_TRUE(chart->LoadChart());
        }
        const Rows rows = ChartRows(patient);
        ASSERT_EQ(rows.size(), 1u);
        const Row& row = rows.front();
        // null on the local kind, '' on the server kinds
        EXPECT_EQ(row.isNull(QStringLiteral("BodyTempData")), GetParam() == Engine::SQLite);
        EXPECT_EQ(row.text(QStringLiteral("BodyTempData")), QString());
        EXPECT_EQ(row.text(QStringLiteral("Operator")), QStringLiteral("nurse1"));
        EXPECT_GE(row.dateTime(QStringLiteral("CreateDate")), before);
        EXPECT_LE(row.dateTime(QStringLiteral("CreateDate")), QDateTime::currentDateTime());
        EXPECT_TRUE(chart->Days().empty());
        EXPECT_EQ(chart->GetDocumentText(), EmptyDocument(patient, QStringLiteral("A100")));
    }
}

TEST_P(PersistenceTest, SavedDaysLoadBackWithTheirLogsAndTypedText)
{
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    chart->EditDays()[QStringLiteral("2015-03-07")] =
        SampleDay(QStringLiteral("2015-03-07"), awkward);
    chart->EditDays()[QStringLiteral("2015-03-08")] =
        SampleDay(QStringLiteral("2015-03-08"), {}, 2);
    // The days are copied before SaveChart, so the comparisons check that the save neither changes
    // nor loses them.
    const TemperatureDataMap saved = chart->Days();
    ASSERT_TRUE(chart->SaveChart());
    EXPECT_EQ(chart->GetDocumentText(), DocumentWriter(patient, QStringLiteral("A100"), saved));

    auto again = Open(fresh.db(), patient);
    ASSERT_TRUE(again->LoadChart());
    EXPECT_EQ(again->Days(), saved);
    EXPECT_EQ(again->GetDocumentText(), chart->GetDocumentText());
    // Still one row after a save, so SaveChart writes into the row the load made.
    EXPECT_EQ(ChartRows(patient).size(), 1u);
}

TEST_P(PersistenceTest, HeaderAndLookupKeepTypedText)
{
    const QString other = Register(QStringLiteral("B'7"), awkward);
    QString found;
    // The serial holds a quote, so the lookup has to quote it correctly to find the registered
    // content id. An unknown serial returns false and fills the error text.
    EXPECT_TRUE(FindContentIdBySerial(fresh.db(), QStringLiteral("B'7"), found));
    EXPECT_EQ(found, other);
    QString error;
    EXPECT_FALSE(FindContentIdBySerial(fresh.db(), QStringLiteral("none"), found, &error));
    EXPECT_FALSE(error.isEmpty());

    auto chart = Open(fresh.db(), other);
    EXPECT_EQ(chart->Name, awkward);
    EXPECT_EQ(chart->SerialNumber, QStringLiteral("B'7"));
    EXPECT_EQ(chart->Sex, QStringLiteral("男"));
    EXPECT_EQ(chart->InHospitalDate, QStringLiteral("2015-03-07"));
    EXPECT_EQ(chart->OutHospitalDate, QStringLiteral("1899-12-30"));
    ASSERT_TRUE(chart->LoadChart());
    chart->EditDays()[QStringLiteral("2015-03-07")] =
        SampleDay(QStringLiteral("2015-03-07"), awkward);
    ASSERT_TRUE(chart->SaveChart());
    auto again = Open(fresh.db(), other);
    ASSERT_TRUE(again->LoadChart());
    EXPECT_EQ(again->Days(), chart->Days());
}

TEST_P(PersistenceTest, ClearLeavesOneEmptyRowAndTheDaysInMemory)
{
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    chart->EditDays()[QStringLiteral("2015-03-07")] = SampleDay(QStringLiteral("2015-03-07"), {});
    ASSERT_TRUE(chart->SaveChart());
    ASSERT_TRUE(chart->LoadChart()); // a second row must go as well
    // This raw insert leaves the patient with two rows before ClearChart.
    ASSERT_TRUE(fresh.db().Exec(
        QStringLiteral("insert into tblFebriloInfo(PatientID,BodyTempData) values('%1','')")
            .arg(patient)));

    ASSERT_TRUE(chart->ClearChart());
    // ClearChart empties the stored rows but not the days in memory. The document text still
    // becomes the empty document, and only the next load gives no days.
    EXPECT_EQ(chart->Days().size(), 1u);
    EXPECT_EQ(chart->GetDocumentText(), EmptyDocument(patient, QStringLiteral("A100")));
    const Rows rows = ChartRows(patient);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().text(QStringLiteral("BodyTempData")), QString());
    ASSERT_TRUE(chart->LoadChart());
    EXPECT_TRUE(chart->Days().empty());
}

TEST_P(PersistenceTest, WithoutPatientNothingIsLoadedOrStored)
{
    auto chart = Open(fresh.db(), patient);
    // With PatientID empty, load, save and clear all fail and leave the day in memory. The table
    // gets no row at all, not even the empty one a first load makes.
    chart->PatientID.clear();
    chart->EditDays()[QStringLiteral("2015-03-07")] = SampleDay(QStringLiteral("2015-03-07"), {});
    EXPECT_FALSE(chart->LoadChart());
    EXPECT_FALSE(chart->SaveChart());
    EXPECT_FALSE(chart->ClearChart());
    EXPECT_EQ(chart->Days().size(), 1u);
    Rows rows;
    ASSERT_TRUE(fresh.db().Select(QStringLiteral("select SerialNo from tblFebriloInfo"), rows));
    EXPECT_TRUE(rows.empty());
}

TEST_P(PersistenceTest, FailuresAreLoggedWithTheirTexts)
{
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    const QByteArray loaded = chart->GetDocumentText();
    // Dropping the table makes each operation fail at the database.
    ASSERT_TRUE(fresh.db().Exec(QStringLiteral("drop table tblFebriloInfo")));

    struct Case {
        const char* prefix;
        bool (_TemperatureData::*operation)();
    };
    const Case cases[] = {
        {"从数据库读取XML数据失败，错误原因：", &_TemperatureData::LoadChart},
        {"保存XML数据到数据库失败，错误原因：", &_TemperatureData::SaveChart},
        {"清除数据库中病人体温单数据失败，错误原因：", &_TemperatureData::ClearChart},
    };
    for (const Case& c : cases) {
        const QString prefix = QString::fromUtf8(c.prefix);
        if (c.operation == &_TemperatureData::SaveChart) {
            // The loaded text is set again before the save, so the failed save has a document to
            // keep.
            ASSERT_TRUE(chart->SetDocumentText(loaded));
            EXPECT_FALSE(chart->SaveChart());
            EXPECT_EQ(chart->GetDocumentText(), loaded); // a failed save keeps the text
        } else {
            EXPECT_FALSE((chart.get()->*c.operation)());
        }
        // The log accumulates over the rounds, but each prefix must appear on exactly one line.
        // The database's own error text must follow the prefix.
        const QStringList lines = LogLines().filter(prefix);
        ASSERT_EQ(lines.size(), 1) << c.prefix;
        EXPECT_TRUE(lines.front().startsWith(prefix));
        EXPECT_GT(lines.front().size(), prefix.size()) << "the error's own message follows";
    }
}

TEST_P(PersistenceTest, ChartOfAnEarlierAdmissionNumberIsCarriedOver)
{
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    chart->EditDays()[QStringLiteral("2015-03-07")] =
        SampleDay(QStringLiteral("2015-03-07"), awkward);
    ASSERT_TRUE(chart->SaveChart());
    const TemperatureDataMap days = chart->Days();
    // The admission number in tblInPatientInfo changes from A100 to A200, while the stored
    // document still names A100.
    ASSERT_TRUE(fresh.db().Exec(
        QStringLiteral("update tblInPatientInfo set SerialNumber='A200' where ContentID='%1'")
            .arg(patient)));

    auto renumbered = Open(fresh.db(), patient);
    ASSERT_TRUE(renumbered->LoadChart());
    EXPECT_EQ(renumbered->Days(), days);
    // The load finds the days stored under the earlier number and writes A200 into the document
    // header.
    EXPECT_EQ(renumbered->GetDocumentText(), DocumentWriter(patient, QStringLiteral("A200"), days));
    const ChartStoreResult saved =
        SaveDay(fresh.db(), *renumbered, SampleDay(QStringLiteral("2015-03-08"), {}, 0), "nurse2");
    ASSERT_TRUE(saved.stored) << saved.reason.toStdString();

    auto reloaded = Open(fresh.db(), patient);
    ASSERT_TRUE(reloaded->LoadChart());
    EXPECT_EQ(reloaded->Days().size(), 2u);
    // The day save adds 03-08 and keeps 03-07 as it was. The reloaded text equals the document
    // SaveDay returned.
    EXPECT_EQ(reloaded->Days().at(QStringLiteral("2015-03-07")),
              days.at(QStringLiteral("2015-03-07")));
    EXPECT_EQ(reloaded->GetDocumentText(), saved.document);
}

TEST_P(PersistenceTest, UnreadableStoredChartLoadsInPartAndIsNeverOverwritten)
{
    const QString other = Register(QStringLiteral("C1"));
    const QByteArray day = "\t<Group Date=\"2015-03-07\" >\n\t</Group>\n";
    const QByteArray root = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n\t<Root PatientID=\"" +
                            patient.toLatin1() + "\" SerialNumber=\"A100\" >\n";
    // These cover a valid root with the same day twice, a well-formed document of another patient,
    // text that is no XML, and every document from DoctypeCharts.
    std::vector<QByteArray> unreadable{
        root + day + day + "\t</Root>", // a repeated day
        EmptyDocument(other, QStringLiteral("C1")),
        "not a chart",
    };
    // No day of a document that declares a document type is read.
    for (const test::DoctypeChart& doctype : test::DoctypeCharts(patient, QStringLiteral("A100")))
        unreadable.push_back(doctype.text);
    for (const QByteArray& stored : unreadable) {
        auto chart = Open(fresh.db(), patient);
        ASSERT_TRUE(chart->LoadChart());
        Store(patient, stored);
        EXPECT_FALSE(chart->LoadChart());
        // Only the repeated-day document starts with this patient's root, and its load keeps one
        // day although the load fails. None of the others gives a day.
        EXPECT_EQ(chart->Days().size(), stored.startsWith(root) ? 1u : 0u);

        chart->EditDays()[QStringLiteral("2015-03-09")] =
            SampleDay(QStringLiteral("2015-03-09"), {});
        // Both SaveChart and SaveDay refuse while the stored text is unreadable. SaveDay gives a
        // reason, and the stored bytes stay exactly as written.
        EXPECT_FALSE(chart->SaveChart());
        const ChartStoreResult dayResult =
            SaveDay(fresh.db(), *chart, SampleDay(QStringLiteral("2015-03-09"), {}, 0), "nurse1");
        EXPECT_FALSE(dayResult.stored);
        EXPECT_TRUE(dayResult.refused);
        EXPECT_FALSE(dayResult.reason.isEmpty());
        EXPECT_EQ(ChartRows(patient).front().bytes(QStringLiteral("BodyTempData")), stored);

        // Only after ClearChart does SaveChart succeed again. The next round therefore opens a
        // patient whose row holds a readable document before Store replaces it.
        ASSERT_TRUE(chart->ClearChart()); // clearing is the user's explicit choice
        EXPECT_TRUE(chart->SaveChart());
    }
}

TEST_P(PersistenceTest, TwoWorkstationsSavingDifferentDaysKeepBoth)
{
    Database second;
    ASSERT_TRUE(second.Open(fresh.settings()));
    auto first = Open(fresh.db(), patient);
    auto other = Open(second, patient);
    // Both charts are loaded before any save, so neither copy knows what the other is about to
    // store.
    ASSERT_TRUE(first->LoadChart());
    ASSERT_TRUE(other->LoadChart());

    const QDateTime now(QDate(2015, 3, 9), QTime(10, 0, 0));
    const auto save = [&](Database& db, _TemperatureData& chart, const char* date,
                          const char* who) {
        const ChartStoreResult result =
            SaveDay(db, chart, SampleDay(QString::fromLatin1(date), awkward, 0), who, now);
        EXPECT_TRUE(result.stored) << result.reason.toStdString();
    };
    save(fresh.db(), *first, "2015-03-07", "nurse1");
    save(second, *other, "2015-03-08", "nurse2"); // its copy does not know 03-07 yet
    save(fresh.db(), *first, "2015-03-07", "nurse1");
    save(second, *other, "2015-03-09", "nurse2");

    auto reloaded = Open(fresh.db(), patient);
    ASSERT_TRUE(reloaded->LoadChart());
    // The second workstation's chart holds all three days after its last save, including 03-07,
    // which it never saved itself. A day save therefore builds on the stored days and updates the
    // chart it was given.
    EXPECT_EQ(reloaded->Days(), other->Days());
    ASSERT_EQ(reloaded->Days().size(), 3u);
    const OperationLogInfoVec& log = reloaded->Days().at(QStringLiteral("2015-03-07")).OperationLog;
    // 03-07 was saved twice by nurse1, so its log has two entries: the first of type "1", stamped
    // with `now`, and the second of type "2".
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], (OperationLogInfo{"1", "2015-03-09 10:00:00", "nurse1"}));
    EXPECT_EQ(log[1].Type, QStringLiteral("2"));
    // The memo holds characters beyond GB2312 and must still read back unchanged.
    EXPECT_EQ(reloaded->Days().at(QStringLiteral("2015-03-09")).Memo[0], awkward);
}

// A day save builds on the stored days, not on what the chart holds: a change
// made only in memory is not stored with it. What the chart holds after a
// save is what the stored document reads as, also when the typed day had
// characters no document carries.
TEST_P(PersistenceTest, DaySaveStoresItsDayOverTheStoredDays)
{
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    const QDateTime now(QDate(2015, 3, 9), QTime(10, 0, 0));
    // 03-08 is saved twice, so it gets two log entries.
    for (const char* date : {"2015-03-07", "2015-03-08", "2015-03-08"})
        ASSERT_TRUE(
            SaveDay(fresh.db(), *chart, SampleDay(QString::fromLatin1(date), awkward, 0), "n", now)
                .stored);
    chart->EditDays()[QStringLiteral("2015-03-07")].Memo[0] = QStringLiteral("only in memory");
    // The typed memo holds a BEL control character and a lone surrogate, and the operator holds
    // another control character.
    const QString typed = QStringLiteral("a\u0007b") + QChar(0xD800);
    ASSERT_TRUE(SaveDay(fresh.db(), *chart, SampleDay(QStringLiteral("2015-03-09"), typed, 0),
                        QStringLiteral("n\u0001"), now)
                    .stored);

    auto reloaded = Open(fresh.db(), patient);
    ASSERT_TRUE(reloaded->LoadChart());
    EXPECT_EQ(reloaded->Days().at(QStringLiteral("2015-03-07")).Memo[0], awkward);
    EXPECT_EQ(reloaded->Days().at(QStringLiteral("2015-03-08")).OperationLog.size(), 2u);
    // Both characters are dropped on the way into the document, so the day reads back as "ab". The
    // chart in memory holds that same reading.
    EXPECT_EQ(reloaded->Days().at(QStringLiteral("2015-03-09")).Memo[0], QStringLiteral("ab"));
    EXPECT_EQ(reloaded->Days(), chart->Days());
    EXPECT_EQ(reloaded->GetDocumentText(), chart->GetDocumentText());
}

// Nothing of the save had reached the server when it found the connection
// lost, as after a server restart: it is made on a new connection.
TEST_P(PersistenceTest, SaveAfterALostServerConnectionWorks)
{
    if (GetParam() == Engine::SQLite)
        GTEST_SKIP() << "only a server connection can be lost";
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    Rows rows;
    // The second connection ends the backend of the chart's own connection, as a server restart
    // would.
    ASSERT_TRUE(fresh.db().Select(QStringLiteral("select pg_backend_pid() as pid"), rows));
    Database other;
    ASSERT_TRUE(other.Open(fresh.settings()));
    ASSERT_TRUE(other.Select(QStringLiteral("select pg_terminate_backend(%1, 10000)")
                                 .arg(rows.front().text(QStringLiteral("pid"))),
                             rows));

    chart->EditDays()[QStringLiteral("2015-03-07")] = SampleDay(QStringLiteral("2015-03-07"), {});
    // The save on the chart whose connection was ended must still succeed, and another connection
    // must read the same days back.
    EXPECT_TRUE(chart->SaveChart());
    auto reloaded = Open(other, patient);
    ASSERT_TRUE(reloaded->LoadChart());
    EXPECT_EQ(reloaded->Days(), chart->Days());
}

INSTANTIATE_TEST_SUITE_P(Engines, PersistenceTest, kelvaro::test::AllEngines(),
                         kelvaro::test::EngineName);

} // namespace
