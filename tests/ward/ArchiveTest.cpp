/*
 * Tests archiving of a discharged patient's record on a fresh database of each engine. SetUp
 * registers patient A100 through WardService as admin, saves one chart day as nurse1 and
 * discharges him. The tests check that the chart store and the ward service refuse every change of
 * an archived record with ArchivedText. They also check that undoing needs a trimmed, non-blank
 * reason, which is kept and audited, and that only known, discharged patients are archived.
 * Finally, ArchiveDue must follow the day-count parameter. Audit rows from AuditRecords are
 * compared by count, or row by row as fields joined with '|'.
 */
#include "db/Engines.h"
#include "support/AuditRecords.h"

#include "chart/ChartFile.h"
#include "chart/DaySave.h"
#include "chart/_temperaturedata.h"
#include "common/ProgramHome.h"
#include "db/ArchiveDays.h"
#include "db/ChartArchive.h"
#include "db/Charts.h"
#include "db/SystemParameters.h"
#include "ward/WardService.h"

#include <QDir>

namespace kelvaro
{
namespace
{

// Admission time of the registered patient.
const QDateTime March7(QDate(2015, 3, 7), QTime(8, 0));
// Discharge time; automatic archiving counts its days from this moment.
const QDateTime March9(QDate(2015, 3, 9), QTime(10, 0));

PatientRegistration Registration(const QString& serialNumber)
{
    return {
        serialNumber,         QStringLiteral("张三"), QStringLiteral("男"), QStringLiteral("45"),
        QStringLiteral("岁"), QStringLiteral("内科"), QStringLiteral("12"), March7};
}

// A day holding only its date and YB[3]; a new date or value makes a save a real change.
TemperatureData Day(const char* date, const char* temperature)
{
    TemperatureData day;
    day.Date = QString::fromLatin1(date);
    day.YB[3] = QString::fromLatin1(temperature);
    return day;
}

// Archiving on a fresh database of each engine: a discharged patient with a
// day of chart.
class ArchiveTest : public testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        // Makes `fresh` a database holding only the schema for the engine, and skips the test when
        // that engine cannot be used.
        KELVARO_FRESH_DATABASE_OR_SKIP(fresh, GetParam(), test::FreshDatabase::Contents::Schema);
        ASSERT_TRUE(EnterProgramHome(fresh.dir()));
        QString error;
        ASSERT_TRUE(ward.Register(Registration(QStringLiteral("A100")), id, &error))
            << error.toStdString();
        ASSERT_TRUE(ward.OpenPatientChart(chart, id));
        ASSERT_TRUE(
            SaveDay(db(), chart, Day("2015-03-07", "37.2"), QStringLiteral("nurse1")).stored);
        ASSERT_TRUE(ward.Discharge(id, March9));
    }

    Database& db() { return fresh.db(); }

    // A failed read counts as a test failure and reports the record as not archived.
    bool Archived()
    {
        bool archived = false;
        EXPECT_TRUE(IsArchived(db(), id, archived));
        return archived;
    }

    // A missing document reads as an empty array, so the before and after comparison also holds
    // when nothing was stored.
    QByteArray StoredDocument()
    {
        std::optional<QByteArray> stored;
        EXPECT_TRUE(ReadChartDocument(db(), id, stored));
        return stored.value_or(QByteArray());
    }

    test::FreshDatabase fresh;
    // Acts as admin, the user the audit rows expect. `fresh` is declared first, so its database
    // exists before the service and the chart that refer to it are built.
    WardService ward{fresh.db(), QStringLiteral("admin")};
    _TemperatureData chart{&fresh.db()};
    QString id;
};

// Every road to the chart and the patient is refused, and nothing is stored:
// the store itself refuses, so no caller can go around it.
TEST_P(ArchiveTest, EveryChangeOfAnArchivedRecordIsRefusedAndNothingStored)
{
    QString error;
    ASSERT_TRUE(ward.Archive(id, &error)) << error.toStdString();
    ASSERT_TRUE(Archived());
    const QByteArray before = StoredDocument();
    // Audit rows before the attempts; each read after this point adds one.
    const QStringList audited = test::AuditRecords(db());
    const QString file = QDir(fresh.dir()).filePath(QStringLiteral("chart.QDB"));
    ASSERT_TRUE(ExportChartFile(db(), chart, file, &error)) << error.toStdString();
    // The export counts as a read and adds one audit row.
    const int exportAudited = 1;

    const struct {
        const char* what;
        std::function<bool(QString*)> change;
        bool byWard; // refused by the ward service, with its refusal
    } cases[] = {
        {"a day entered",
         [&](QString* e) {
             const ChartStoreResult r =
                 SaveDay(db(), chart, Day("2015-03-08", "38.0"), QStringLiteral("nurse1"));
             *e = r.reason;
             EXPECT_TRUE(r.archived);
             return r.stored;
         },
         false},
        {"the whole chart saved",
         [&](QString* e) {
             // EditDays changes the chart in memory only; SaveChart must then refuse to write it.
             chart.EditDays()[QStringLiteral("2015-03-08")] = Day("2015-03-08", "38.0");
             *e = ArchivedText(); // SaveChart tells the error log only
             return chart.SaveChart();
         },
         false},
        {"a chart file imported", [&](QString* e) { return ImportChartFile(db(), chart, file, e); },
         false},
        {"the chart cleared",
         [&](QString* e) {
             *e = ArchivedText();
             return chart.ClearChart();
         },
         false},
        {"discharge undone", [&](QString* e) { return ward.UndoDischarge(id, e); }, true},
        {"particulars changed",
         [&](QString* e) { return ward.Change(id, Registration(QStringLiteral("A100")), e); },
         true},
        {"deleted", [&](QString* e) { return ward.Delete(id, e); }, true},
        {"admission cancelled", [&](QString* e) { return ward.CancelAdmission(id, e); }, true},
        {"archived again", [&](QString* e) { return ward.Archive(id, e); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        // Every change must fail with the same refusal text; ward actions must also leave Archived
        // as the refusal code.
        EXPECT_FALSE(c.change(&reason));
        EXPECT_EQ(reason, ArchivedText());
        if (c.byWard) {
            EXPECT_EQ(ward.refusal(), WardRefusal::Archived);
        }
        ASSERT_TRUE(ward.OpenPatientChart(chart, id)); // as the window shows it again
    }
    // The stored chart must be byte for byte the same after all nine attempts.
    EXPECT_EQ(StoredDocument(), before);
    std::optional<Admission> patient;
    ASSERT_TRUE(ReadAdmission(db(), id, patient));
    ASSERT_TRUE(patient);
    // The undo-discharge and cancel-admission attempts must have left the patient discharged.
    EXPECT_EQ(patient->CurrentStatus, kDischarged);
    // Only the reads are audited: the export and each opening.
    EXPECT_EQ(test::AuditRecords(db()).size(),
              audited.size() + exportAudited + qsizetype(std::size(cases)));
}

TEST_P(ArchiveTest, UndoingNeedsAReasonWhichIsKeptAndAudited)
{
    ASSERT_TRUE(ward.Archive(id));
    // An empty and an all-blank reason are both refused with NoReason, and the record stays
    // archived.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        QString reason;
        EXPECT_FALSE(ward.UndoArchive(id, blank, &reason));
        EXPECT_EQ(ward.refusal(), WardRefusal::NoReason);
        EXPECT_EQ(reason, QStringLiteral("请输入取消归档的原因!"));
        EXPECT_TRUE(Archived());
    }
    QString error;
    // The reason's outer spaces are trimmed before it is stored and audited, as the next checks
    // show.
    ASSERT_TRUE(ward.UndoArchive(id, QStringLiteral(" 补录护理记录 "), &error))
        << error.toStdString();
    EXPECT_FALSE(Archived());
    std::optional<ArchiveState> state;
    ASSERT_TRUE(ReadArchiveState(db(), id, state));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->reason, QStringLiteral("补录护理记录"));
    EXPECT_EQ(state->changedBy, QStringLiteral("admin"));
    const QStringList audit = test::AuditRecords(db());
    // Archiving and undoing it are the last two audit rows: user, action, id, serial and details.
    EXPECT_EQ(
        audit.at(audit.size() - 2),
        QStringList({"admin", "归档", id, "A100", "姓名：张三，科室：内科，床号：12"}).join(u'|'));
    EXPECT_EQ(audit.last(),
              QStringList({"admin", "取消归档", id, "A100", "原因：补录护理记录"}).join(u'|'));

    // Open again: the day is stored.
    EXPECT_TRUE(SaveDay(db(), chart, Day("2015-03-08", "38.0"), QStringLiteral("nurse1")).stored);
    QString reason;
    // Undoing a record that is no longer archived fails with NotArchived.
    EXPECT_FALSE(ward.UndoArchive(id, QStringLiteral("再次"), &reason));
    EXPECT_EQ(ward.refusal(), WardRefusal::NotArchived);
}

TEST_P(ArchiveTest, OnlyADischargedPatientIsArchived)
{
    QString other, reason;
    ASSERT_TRUE(ward.Register(Registration(QStringLiteral("B200")), other));
    EXPECT_FALSE(ward.Archive(other, &reason));
    EXPECT_EQ(ward.refusal(), WardRefusal::NotDischarged);
    EXPECT_EQ(reason, QStringLiteral("病人没有出院，不能归档"));
    // An id with no admission gives UnknownPatient, not NotDischarged.
    EXPECT_FALSE(ward.Archive(QStringLiteral("NOBODY"), &reason));
    EXPECT_EQ(ward.refusal(), WardRefusal::UnknownPatient);
}

// The days are counted from the discharge; 0 and an older database without
// the parameter archive nothing; an undone archiving is not done again.
TEST_P(ArchiveTest, AutomaticArchivingAfterTheDaysOfTheParameter)
{
    // The cases run in order on the same database, so a parameter written by one stays for the
    // next; "no parameter" must come first, before any row exists.
    const struct {
        const char* what;
        const char* days; // nullptr: no row
        QDateTime now;
        bool archived;
    } cases[] = {
        {"no parameter", nullptr, March9.addDays(100), false},
        {"never", "0", March9.addDays(100), false},
        {"not yet", "7", March9.addDays(7).addSecs(-1), false},
        {"due", "7", March9.addDays(7), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.days) {
            ASSERT_TRUE(WriteParameter(db(), QStringLiteral("出院自动归档天数"),
                                       QString::fromLatin1(c.days)));
        }
        int archived = -1;
        QString error;
        ASSERT_TRUE(ward.ArchiveDue(c.now, archived, &error)) << error.toStdString();
        // ArchiveDue reports how many records it archived in this call.
        EXPECT_EQ(archived, c.archived ? 1 : 0);
        EXPECT_EQ(Archived(), c.archived);
    }
    // The automatic archiving is audited with the day count in its reason.
    EXPECT_EQ(test::AuditRecords(db()).last(),
              QStringList({"admin", "自动归档", id, "A100", "原因：出院7天后自动归档"}).join(u'|'));

    ASSERT_TRUE(ward.UndoArchive(id, QStringLiteral("补录")));
    int archived = -1;
    // Thirty days on, far past the seven, the record whose archiving was undone is not archived
    // again.
    ASSERT_TRUE(ward.ArchiveDue(March9.addDays(30), archived));
    EXPECT_EQ(archived, 0);
    EXPECT_FALSE(Archived());
    ASSERT_TRUE(ward.Archive(id)); // by hand it still is
    EXPECT_TRUE(Archived());
}

// Runs each test once for every engine from AllEngines, each named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, ArchiveTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
