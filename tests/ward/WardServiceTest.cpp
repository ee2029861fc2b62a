/*
 * Tests the ward service against a fresh database of each engine. The tests cover registration,
 * change, transfer, discharge, undo, cancel, deletion and chart opening, each through the
 * fixture's service signed as nurse1. They check the service's answer and refusal() code, then
 * read the stored rows back through the admission and chart-history readers. Number uniqueness is
 * checked both by the service's own check and by the database index that Prepare creates. Every
 * change done must leave exactly one audit entry, and every change refused or failed must leave
 * none.
 */
#include "db/Engines.h"
#include "support/AuditRecords.h"
#include "support/RivalRegistration.h"

#include "chart/DaySave.h"
#include "chart/_temperaturedata.h"
#include "common/CodePage.h"
#include "common/ProgramHome.h"
#include "db/AdmissionNumbers.h"
#include "db/AuditLog.h"
#include "db/ChartHistory.h"
#include "db/Charts.h"
#include "db/TableOnFirstUse.h"
#include "ward/WardService.h"

#include <QDir>

namespace kelvaro
{
namespace
{

// The admission moment of every registration built here; tests that discharge one minute earlier
// use March7.addSecs(-60), which is 08:04:09 on the same day.
const QDateTime March7(QDate(2015, 3, 7), QTime(8, 5, 9));
// The usual discharge moment, two days after admission, so it always passes the
// discharge-before-admission check.
const QDateTime March9(QDate(2015, 3, 9), QTime(10, 0));

// Builds a registration that differs only in number and name; section "内科", bed "12" and admission
// March7 are the values the audit details at the end of this file expect.
PatientRegistration Registration(const QString& serialNumber,
                                 const QString& name = QStringLiteral("张三"))
{
    return {serialNumber,         name,
            QStringLiteral("男"), QStringLiteral("45"),
            QStringLiteral("岁"), QStringLiteral("内科"),
            QStringLiteral("12"), March7};
}

// The ward service on a fresh database of each engine.
class WardServiceTest : public kelvaro::test::EngineTest<>
{
protected:
    // Log() reads files under fresh.dir(), so the program home must point there before any service
    // writes its error log.
    void SetUpFixture() override { ASSERT_TRUE(EnterProgramHome(fresh.dir())); }

    QString Register(const QString& serialNumber, const QString& name = QStringLiteral("张三"))
    {
        QString id, error;
        // EXPECT rather than ASSERT keeps the test running; a refused registration returns an
        // empty id, which callers can check, as the duplicate-number test does.
        EXPECT_TRUE(ward.Register(Registration(serialNumber, name), id, &error))
            << error.toStdString();
        return id;
    }

    // A missing row yields a default Admission, so later field comparisons fail plainly instead of
    // crashing.
    Admission Stored(const QString& contentID)
    {
        std::optional<Admission> found;
        EXPECT_TRUE(ReadAdmission(db(), contentID, found));
        return found.value_or(Admission());
    }

    // Counts every admission carrying the number, discharged ones included, which is how tests
    // prove that a refused call stored no second row.
    std::vector<Admission> WithNumber(const QString& serialNumber)
    {
        std::vector<Admission> found;
        EXPECT_TRUE(FindAdmissionsBySerial(db(), serialNumber, found));
        return found;
    }

    // What the error log holds.
    QString Log() const
    {
        // Joins every file in the log directory in name order, decoded from the code page, so
        // counts of a message cover all files.
        QString text;
        const QDir log(fresh.dir() + QStringLiteral("/Log"));
        for (const QString& name : log.entryList(QDir::Files, QDir::Name)) {
            QFile file(log.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += FromCodePage(file.readAll());
        }
        return text;
    }

    // The user name given here is the one expected later as the audit user and as a chart's
    // Operator.
    WardService ward{fresh.db(), QStringLiteral("nurse1")};
};

// Numbers compare without regard to letter case, and a discharged patient still holds his number.
TEST_P(WardServiceTest, ANumberBelongsToOnePatientWhateverItsLetterCase)
{
    const QString first = Register(QStringLiteral("A100"));
    const QString second = Register(QStringLiteral("B200"));
    // Discharging the first patient makes the first case test a number held by someone no longer
    // in hospital.
    ASSERT_TRUE(ward.Discharge(first, March9));
    // Each case returns the call's result and fills the reason through the pointer it is given.
    struct Case {
        const char* what;
        std::function<bool(QString*)> action;
    } cases[] = {
        {"a discharged patient's number",
         [&](QString* error) {
             QString id;
             return ward.Register(Registration(QStringLiteral("A100")), id, error);
         }},
        {"the number in other letters",
         [&](QString* error) {
             QString id;
             return ward.Register(Registration(QStringLiteral("b200")), id, error);
         }},
        {"a change to another's number",
         [&](QString* error) {
             return ward.Change(second, Registration(QStringLiteral("a100")), error);
         }},
    };
    // refusal() reflects the last call, so it is checked straight after each action, before the
    // next case runs.
    for (const Case& c : cases) {
        QString reason;
        EXPECT_FALSE(c.action(&reason)) << c.what;
        EXPECT_EQ(ward.refusal(), WardRefusal::NumberTaken) << c.what;
        EXPECT_EQ(reason, NumberTakenText()) << c.what;
    }
    // The refused registrations added no row, so exactly the one A100 remains.
    EXPECT_EQ(WithNumber(QStringLiteral("A100")).size(), 1u);
    // The refused change to "a100" left the second patient's number as it was.
    EXPECT_EQ(Stored(second).registration.SerialNumber, QStringLiteral("B200"));

    // A patient keeps his own number when other particulars change.
    ASSERT_TRUE(ward.Change(second, Registration(QStringLiteral("B200"), QStringLiteral("李四"))));
    // A successful call resets refusal() to None after the refusals above.
    EXPECT_EQ(ward.refusal(), WardRefusal::None);
    EXPECT_EQ(Stored(second).registration.Name, QStringLiteral("李四"));
}

// The checks under the change's own transaction: a discharge that someone
// else made first keeps its moment, and so on.
TEST_P(WardServiceTest, LifecycleChangesRefusedByThePatientsState)
{
    // One patient stays in hospital and one is discharged, so the table can test refusals from
    // both states.
    const QString inHospital = Register(QStringLiteral("A100"));
    const QString discharged = Register(QStringLiteral("A101"));
    ASSERT_TRUE(ward.Discharge(discharged, March9));
    // Each case pairs its action with the refusal code and the exact reason text that the action
    // must give.
    struct Case {
        const char* what;
        std::function<bool(QString*)> action;
        WardRefusal refusal;
        const char* reason;
    } cases[] = {
        {"discharge again",
         [&](QString* e) { return ward.Discharge(discharged, March9.addDays(1), e); },
         WardRefusal::NotInHospital, "病人已经出院"},
        {"discharge before admission",
         [&](QString* e) { return ward.Discharge(inHospital, March7.addSecs(-60), e); },
         WardRefusal::DischargeBeforeAdmission, "出院时间早于入院时间"},
        {"undo without discharge", [&](QString* e) { return ward.UndoDischarge(inHospital, e); },
         WardRefusal::NotDischarged, "病人没有出院，不能出院回退"},
        {"transfer after discharge",
         [&](QString* e) { return ward.Transfer(discharged, QStringLiteral("外科"), "3", e); },
         WardRefusal::NotInHospital, "病人已出院，不能转科转床"},
        {"discharge of nobody", [&](QString* e) { return ward.Discharge("NOBODY", March9, e); },
         WardRefusal::UnknownPatient, "没有找到此病人"},
        {"undo of nobody", [&](QString* e) { return ward.UndoDischarge("NOBODY", e); },
         WardRefusal::UnknownPatient, "没有找到此病人"},
        {"change of nobody",
         [&](QString* e) { return ward.Change("NOBODY", Registration("C300"), e); },
         WardRefusal::UnknownPatient, "没有找到此病人"},
        {"cancel of nobody", [&](QString* e) { return ward.CancelAdmission("NOBODY", e); },
         WardRefusal::UnknownPatient, "没有找到此病人"},
    };
    // After the loop, the stored rows are checked to show that no refused case wrote anything.
    for (const Case& c : cases) {
        QString reason;
        EXPECT_FALSE(c.action(&reason)) << c.what;
        EXPECT_EQ(ward.refusal(), c.refusal) << c.what;
        EXPECT_EQ(reason, QString::fromUtf8(c.reason)) << c.what;
    }
    // The second discharge, one day later, did not move the first discharge's moment.
    EXPECT_EQ(Stored(discharged).OutHospitalDate, March9);
    // The transfer refused after discharge kept the old section.
    EXPECT_EQ(Stored(discharged).registration.InHospitalSection, QStringLiteral("内科"));
    EXPECT_EQ(Stored(inHospital).CurrentStatus, kInHospital);
    // The change of an unknown patient created no row under its new number.
    EXPECT_TRUE(WithNumber(QStringLiteral("C300")).empty());

    // Undoing the discharge puts him back in hospital, and only then does the transfer succeed.
    ASSERT_TRUE(ward.UndoDischarge(discharged));
    ASSERT_TRUE(ward.Transfer(discharged, QStringLiteral("外科"), QStringLiteral("3")));
    EXPECT_EQ(Stored(discharged).CurrentStatus, kInHospital);
    EXPECT_EQ(Stored(discharged).registration.InHospitalSection, QStringLiteral("外科"));
    EXPECT_EQ(Stored(discharged).registration.BedNo, QStringLiteral("3"));
}

// A chart holding even one day blocks cancellation, while an empty chart does not.
TEST_P(WardServiceTest, AnAdmissionIsCancelledOnlyWhileItsChartHoldsNoDay)
{
    const QString empty = Register(QStringLiteral("A100"));
    const QString charted = Register(QStringLiteral("A101"));
    _TemperatureData chart(&db());
    ASSERT_TRUE(ward.OpenPatientChart(chart, charted));
    // Indexing EditDays() by a date creates that day, and setting its Date makes the chart hold
    // data once saved.
    chart.EditDays()[QStringLiteral("2015-03-07")].Date = QStringLiteral("2015-03-07");
    ASSERT_TRUE(chart.SaveChart());

    QString reason;
    EXPECT_FALSE(ward.CancelAdmission(charted, &reason));
    EXPECT_EQ(ward.refusal(), WardRefusal::ChartHasData);
    EXPECT_EQ(reason, QStringLiteral("病人已有体温单数据，不能取消入院"));
    // The refused cancel left his admission row in place.
    EXPECT_EQ(WithNumber(QStringLiteral("A101")).size(), 1u);
    // With no chart days, the cancel removes the admission row itself.
    EXPECT_TRUE(ward.CancelAdmission(empty));
    EXPECT_TRUE(WithNumber(QStringLiteral("A100")).empty());
    // A deletion finds him gone: no failure.
    EXPECT_TRUE(ward.Delete(empty));
}

// Opening fills the chart object from the admission, and OpenedChart carries the admission read
// alongside it.
TEST_P(WardServiceTest, OpeningAChartGivesItsPatientAndDays)
{
    const QString id = Register(QStringLiteral("A100"));
    ASSERT_TRUE(ward.Discharge(id, March9));
    _TemperatureData chart(&db());
    OpenedChart opened;
    ASSERT_TRUE(ward.OpenPatientChart(chart, id, opened));
    EXPECT_TRUE(opened.whole);
    EXPECT_EQ(opened.patient.registration.InHospitalDate, March7);
    EXPECT_EQ(opened.patient.OutHospitalDate, March9);
    EXPECT_EQ(chart.SerialNumber, QStringLiteral("A100"));
    // The chart keeps the discharge moment as a date-only string; March9 10:00 becomes 2015-03-09.
    EXPECT_EQ(chart.OutHospitalDate, QStringLiteral("2015-03-09"));
    // The chart's Operator is the ward service's user, not whoever registered the patient.
    EXPECT_EQ(chart.Operator, QStringLiteral("nurse1"));

    // Nobody: no chart row is made for him.
    QString reason;
    // An unknown patient is refused before any chart row is written, as the select below confirms.
    EXPECT_FALSE(ward.OpenPatientChart(chart, QStringLiteral("NOBODY"), &reason));
    EXPECT_EQ(ward.refusal(), WardRefusal::UnknownPatient);
    Rows rows;
    ASSERT_TRUE(db().Select(
        QStringLiteral("select PatientID from tblFebriloInfo where PatientID='NOBODY'"), rows));
    EXPECT_TRUE(rows.empty());

    // Deleted meanwhile: nothing of his stays open, as if no chart had been.
    ASSERT_TRUE(ward.OpenPatientChart(chart, id));
    chart.EditDays()[QStringLiteral("2015-03-07")].Date = QStringLiteral("2015-03-07");
    ASSERT_TRUE(chart.SaveChart());
    ASSERT_TRUE(ward.Delete(id));
    // Reopening after deletion fails and clears what the chart object held, even though it still
    // held his days from before.
    EXPECT_FALSE(ward.OpenPatientChart(chart, id));
    EXPECT_TRUE(chart.PatientID.isEmpty());
    EXPECT_TRUE(chart.Days().empty());
    EXPECT_TRUE(chart.GetDocumentText().isEmpty());
}

// His chart's days are found by his admission number after he is gone, each
// as the deletion found it, by whom deleted him.
TEST_P(WardServiceTest, ADeletedPatientsDaysStayInTheHistory)
{
    // Days are saved by nurse2 but deleted by the ward's nurse1, so the history's Operator must
    // name whoever deleted him.
    const QString id = Register(QStringLiteral("A100"));
    _TemperatureData chart(&db());
    ASSERT_TRUE(ward.OpenPatientChart(chart, id));
    for (const char* date : {"2015-03-07", "2015-03-08"}) {
        TemperatureData day;
        day.Date = QString::fromLatin1(date);
        day.YB[3] = QStringLiteral("37.2");
        // SaveDay stores one day through the chart; .stored is required so each day really exists
        // before deletion.
        ASSERT_TRUE(SaveDay(db(), chart, day, QStringLiteral("nurse2")).stored);
    }
    QString error;
    ASSERT_TRUE(ward.Delete(id, &error)) << error.toStdString();
    // Deletion removes the admission row, so the number no longer finds him.
    EXPECT_TRUE(WithNumber(QStringLiteral("A100")).empty());

    QStringList found;
    // The history still maps the number to the deleted patient's id.
    ASSERT_TRUE(FindHistoryPatients(db(), QStringLiteral("A100"), found));
    EXPECT_EQ(found, QStringList{id});
    ChartHistoryEntryVec entries;
    // The filter is filled in its first part only, with this one patient's id.
    ASSERT_TRUE(ReadChartHistory(db(), {{id}, {}, {}}, entries));
    QStringList deleted;
    for (const ChartHistoryEntry& entry : entries) {
        if (entry.Action == QStringLiteral("删除病人"))
            deleted << entry.ChartDate + QLatin1Char(' ') + entry.Operator +
                           (entry.DayBefore.contains("37.2") && entry.DayAfter.isEmpty()
                                ? QStringLiteral(" kept")
                                : QStringLiteral(" lost"));
    }
    // Entries come back in no order the test relies on, so the labels are sorted before they are
    // compared.
    deleted.sort();
    EXPECT_EQ(deleted, QStringList({"2015-03-07 nurse1 kept", "2015-03-08 nurse1 kept"}));
}

// A stored chart that does not read whole goes into the history as it was
// stored, whatever the reader makes of it.
TEST_P(WardServiceTest, ADeletedPatientsDamagedChartStaysInTheHistoryAsItWas)
{
    // Damaged stored charts must reach the history byte for byte when their patient is deleted.
    const QString id = Register(QStringLiteral("A101"));
    _TemperatureData chart(&db());
    ASSERT_TRUE(ward.OpenPatientChart(chart, id));
    TemperatureData day;
    day.Date = QStringLiteral("2015-03-07");
    day.YB[3] = QStringLiteral("37.2");
    ASSERT_TRUE(SaveDay(db(), chart, day, QStringLiteral("nurse2")).stored);
    std::optional<QByteArray> whole;
    // Reads the stored document as raw bytes, to build the damaged copies from it.
    ASSERT_TRUE(ReadChartDocument(db(), id, whole));
    ASSERT_TRUE(whole && whole->contains("37.2"));
    // Cut off within the day, not a document at all, another patient's.
    const std::function<QByteArray(const QByteArray&)> damages[] = {
        [](const QByteArray& his) { return his.left(his.indexOf("37.2") + 2); },
        [](const QByteArray&) { return QByteArray("kein Dokument <<"); },
        [&](const QByteArray&) { return *whole; },
    };
    for (const auto& damage : damages) {
        // Each pass can register A102 again because the previous pass deleted it, which frees the
        // number.
        const QString again = Register(QStringLiteral("A102"));
        const QByteArray damaged =
            damage(QByteArray(*whole).replace(id.toLatin1(), again.toLatin1()));
        SCOPED_TRACE(damaged.toStdString());
        QString error;
        // Removes any chart row for the new patient before inserting the damaged one, so exactly
        // one chart row exists.
        ASSERT_TRUE(db().Exec(QStringLiteral("delete from tblFebriloInfo where PatientID=?"),
                              {again}, &error))
            << error.toStdString();
        ASSERT_TRUE(db().Exec(QStringLiteral("insert into tblFebriloInfo (PatientID, "
                                             "BodyTempData) values (?, ?)"),
                              {again, FromCodePage(damaged)}, &error))
            << error.toStdString();
        ASSERT_TRUE(ward.Delete(again, &error)) << error.toStdString();
        ChartHistoryEntryVec entries;
        ASSERT_TRUE(ReadChartHistory(db(), {{again}, {}, {}}, entries));
        // One deletion entry stands for the whole damaged document, not one per day the reader
        // might make out.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries.front().Action, QStringLiteral("删除病人"));
        // DayBefore must equal the stored bytes exactly, whatever the reader makes of them.
        EXPECT_EQ(entries.front().DayBefore, damaged);
        EXPECT_TRUE(entries.front().DayAfter.isEmpty());
    }
}

// Another workstation registers the number while this one registers it: the
// check finds it free, the stored number's guard refuses the second.
TEST_P(WardServiceTest, TheSameNumberRegisteredAtTheSameMomentIsRefusedOnce)
{
    // The rival is a second connection, opened from the same settings, that has registered R100
    // and holds its transaction open.
    test::RivalRegistration rival(fresh.settings(), QStringLiteral("R100"), db());
    ASSERT_TRUE(rival.Holding());
    QString id, reason;
    // The service's check cannot see the rival's uncommitted row, so the index refuses the insert;
    // the service still reports NumberTaken, not Failed.
    EXPECT_FALSE(ward.Register(Registration(QStringLiteral("R100")), id, &reason));
    // The rival commits after the refusal and keeps the only R100 row.
    EXPECT_TRUE(rival.Finish());
    EXPECT_EQ(ward.refusal(), WardRefusal::NumberTaken);
    EXPECT_EQ(reason, NumberTakenText());
    EXPECT_EQ(WithNumber(QStringLiteral("R100")).size(), 1u);
}

// Tests that Prepare creates the index on a database lacking it, and that the index ignores letter
// case.
TEST_P(WardServiceTest, InitDbMakesTheNumberUniqueAndAnOlderDatabaseGetsItOnFirstUse)
{
    const QString insert = QStringLiteral(
        "insert into tblInPatientInfo(ContentID,SerialNumber,CurrentStatus) values('%1','%2',1)");
    ASSERT_TRUE(db().Exec(insert.arg("X1", "D1")));
    // "d1" collides with "D1", so the unique index ignores letter case.
    EXPECT_FALSE(db().Exec(insert.arg("X2", "d1")));
    EXPECT_TRUE(db().lastFailedOnDuplicateKey());

    // An older database: no unique index yet.
    ASSERT_TRUE(db().Exec(QStringLiteral("drop index UX_InPatient_SerialNumber")));
    // D2 is inserted while no index exists, yet it is still unique, so Prepare can build the index
    // without trouble.
    ASSERT_TRUE(db().Exec(insert.arg("X2", "D2")));
    ASSERT_TRUE(ward.Prepare());
    bool made = false;
    ASSERT_TRUE(HasIndex(db(), QStringLiteral("UX_InPatient_SerialNumber"), made));
    EXPECT_TRUE(made);
    EXPECT_FALSE(db().Exec(insert.arg("X3", "D2")));
    // Creating the index over distinct numbers writes nothing to the error log.
    EXPECT_TRUE(Log().isEmpty()) << Log().toStdString();
}

// Such a database is not changed: its patients stay, the number's check
// still refuses a taken one, and the error log names the numbers at each start.
TEST_P(WardServiceTest, ADatabaseWhosePatientsShareANumberIsReportedAndWorksOn)
{
    // Without the index, two rows can share D1, which is the state of an older database.
    ASSERT_TRUE(db().Exec(QStringLiteral("drop index UX_InPatient_SerialNumber")));
    const QString insert = QStringLiteral(
        "insert into tblInPatientInfo(ContentID,SerialNumber,CurrentStatus) values('%1','%2',1)");
    ASSERT_TRUE(db().Exec(insert.arg("X1", "D1")));
    ASSERT_TRUE(db().Exec(insert.arg("X2", "D1")));
    // Each pass stands for one program start with a new service, and each must add one more log
    // line naming D1, hence the count equals start.
    for (int start = 1; start <= 2; ++start) {
        QString error;
        ASSERT_TRUE(WardService(db(), QStringLiteral("admin")).Prepare(&error))
            << error.toStdString();
        EXPECT_EQ(Log().count(QStringLiteral("1个住院号属于多个病人（D1）")), start)
            << Log().toStdString();
    }
    bool made = true;
    // made is set true first so that the false it ends with must come from HasIndex.
    ASSERT_TRUE(HasIndex(db(), QStringLiteral("UX_InPatient_SerialNumber"), made));
    EXPECT_FALSE(made);
    EXPECT_EQ(WithNumber(QStringLiteral("D1")).size(), 2u);
    QString id, reason;
    // The service's own check still refuses D1 while the index is missing.
    EXPECT_FALSE(ward.Register(Registration(QStringLiteral("D1")), id, &reason));
    EXPECT_EQ(reason, NumberTakenText());
    // A free number still registers on such a database.
    EXPECT_FALSE(Register(QStringLiteral("D3")).isEmpty());
}

// Each change done and each chart opened is one entry of the audit, under the
// ward's user and with the patient; what is refused or fails leaves none.
TEST_P(WardServiceTest, WhatTheWardDoesIsAuditedWithItsPatient)
{
    // An audit record reads user|operation|patient id|number|detail; id is captured by reference
    // because Register fills it.
    QString id;
    const auto entry = [&id](const char* operation, const char* detail) {
        return QStringList{QStringLiteral("nurse1"), QString::fromUtf8(operation), id,
                           QStringLiteral("A100"), QString::fromUtf8(detail)}
            .join(u'|');
    };
    _TemperatureData chart(&db());
    // Cases run in order and rely on the ones before: the discharge precedes its undo, and the
    // deletion frees A100 to be registered again.
    const struct {
        const char* what;
        std::function<bool(QString*)> action;
        const char* operation;
        const char* detail;
    } cases[] = {
        {"registered", [&](QString* e) { return ward.Register(Registration("A100"), id, e); },
         "添加病人", "姓名：张三，科室：内科，床号：12"},
        {"changed", [&](QString* e) { return ward.Change(id, Registration("A100", "李四"), e); },
         "修改病人", "姓名：李四，科室：内科，床号：12"},
        {"transferred", [&](QString* e) { return ward.Transfer(id, "外科", "3", e); }, "转科转床",
         "姓名：李四，科室：外科，床号：3"},
        {"discharged", [&](QString* e) { return ward.Discharge(id, March9, e); }, "病人出院",
         "出院时间：2015-03-09 10:00"},
        {"discharge undone", [&](QString* e) { return ward.UndoDischarge(id, e); }, "出院回退",
         "姓名：李四，科室：外科，床号：3"},
        {"chart opened", [&](QString* e) { return ward.OpenPatientChart(chart, id, e); },
         "打开体温单", ""},
        {"deleted", [&](QString* e) { return ward.Delete(id, e); }, "删除病人",
         "姓名：李四，科室：外科，床号：3"},
        {"registered again", [&](QString* e) { return ward.Register(Registration("A100"), id, e); },
         "添加病人", "姓名：张三，科室：内科，床号：12"},
        {"admission cancelled", [&](QString* e) { return ward.CancelAdmission(id, e); }, "取消入院",
         "姓名：张三，科室：内科，床号：12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        ASSERT_TRUE(c.action(&error)) << error.toStdString();
        // Only the newest record is compared, so each case must add exactly one entry.
        EXPECT_EQ(test::AuditRecords(db()).last(), entry(c.operation, c.detail));
    }
    // Nine cases gave nine entries, so no action wrote two.
    EXPECT_EQ(test::AuditRecords(db()).size(), 9);

    // Registering B200 adds an entry, so the snapshot is taken after it.
    const QString other = Register(QStringLiteral("B200"));
    const QStringList audited = test::AuditRecords(db());
    // Taken number, discharge before admission, undo without discharge, and two unknown patients:
    // each is refused and must leave the audit unchanged.
    const std::function<bool()> refused[] = {
        [&] { return ward.Register(Registration("B200"), id); },
        [&] { return ward.Discharge(other, March7.addSecs(-60)); },
        [&] { return ward.UndoDischarge(other); },
        [&] { return ward.CancelAdmission(QStringLiteral("NOBODY")); },
        [&] { return ward.OpenPatientChart(chart, QStringLiteral("NOBODY")); },
    };
    for (const auto& action : refused)
        EXPECT_FALSE(action());
    // Deleting someone already gone succeeds, yet it writes no entry.
    EXPECT_TRUE(ward.Delete(QStringLiteral("NOBODY"))); // gone already: nothing done
    EXPECT_EQ(test::AuditRecords(db()), audited);

    // A change whose entry cannot be written is not done.
    test::RefuseAuditEntries(db());
    QString reason;
    EXPECT_FALSE(ward.Discharge(other, March9, &reason));
    EXPECT_EQ(ward.refusal(), WardRefusal::Failed);
    EXPECT_EQ(Stored(other).CurrentStatus, kInHospital);
}

// The hospital system's changes are the ward's under its operator code, kept
// in the patients' history as it always was, while the audit names the
// interface.
TEST_P(WardServiceTest, TheAuditNamesItsOwnUserWhereGiven)
{
    // The operator code goes to the chart history, while the audit user is the one given as the
    // third argument.
    WardService adt(db(), QStringLiteral("HL7"), audit::AdtUser);
    QString id;
    ASSERT_TRUE(adt.Register(Registration(QStringLiteral("A100")), id));
    _TemperatureData chart(&db());
    // The chart is opened and saved by the nurse1 service, so her entries sit between the
    // interface's two.
    ASSERT_TRUE(ward.OpenPatientChart(chart, id));
    TemperatureData day;
    day.Date = QStringLiteral("2015-03-07");
    ASSERT_TRUE(SaveDay(db(), chart, day, QStringLiteral("nurse1")).stored);
    ASSERT_TRUE(adt.Delete(id));

    QStringList users;
    for (const QString& line : test::AuditRecords(db()))
        users << line.section(u'|', 0, 1);
    EXPECT_EQ(users, QStringList({"ADT|添加病人", "nurse1|打开体温单", "nurse1|保存体温数据",
                                  "ADT|删除病人"}));
    ChartHistoryEntryVec entries;
    ASSERT_TRUE(ReadChartHistory(db(), {{id}, {}, {}}, entries));
    ASSERT_FALSE(entries.empty());
    // The deletion history names the operator code, not the audit user.
    EXPECT_EQ(entries.front().Operator, QStringLiteral("HL7"));
}

// Runs every test once for each engine that AllEngines yields, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, WardServiceTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
