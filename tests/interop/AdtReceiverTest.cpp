/*
 * Tests AdtReceiver, which applies HL7 ADT messages to admission records, on a fresh database of
 * each engine. The fixture adds section 外科 and builds a receiver that reads the admission number
 * from a chosen field, PV1-19 by default, and Prepares it. Send passes a TestAdt's bytes with a
 * fixed source to Receive and keeps only the answer. Patients and Patient read admissions by
 * serial, Z100 by default, and Sections reads section names. Tests check the answer's code, text
 * and problem, then the database: registration, status, single application by control ID across
 * connections and threads, and change notifications.
 */
#include "TestAdt.h"
#include "db/Engines.h"

#include "chart/_temperaturedata.h"
#include "db/Admissions.h"
#include "db/DatabaseWatch.h"
#include "db/Sections.h"
#include "interop/AdtReceiver.h"
#include "interop/Hl7Message.h"
#include "ward/WardService.h"

#include <QSignalSpy>
#include <QTest>

#include <barrier>
#include <thread>

namespace kelvaro
{
namespace
{

using test::TestAdt;

// Where the messages of these cases come from, as the audit names it.
const QString Source = QStringLiteral("10.0.0.7:40001");

// A fresh database of each engine that ADT messages are applied to.
class AdtReceiverTest : public kelvaro::test::EngineTest<>
{
protected:
    void SetUpFixture() override
    {
        // 外科 exists beforehand, so admitting the default TestAdt, whose section is 内科, adds a
        // second section after it.
        ASSERT_TRUE(AddSection(fresh.db(), QStringLiteral("外科")));
        Prepare();
    }

    void Prepare(AdmissionNumberField field = AdmissionNumberField::Pv1_19)
    {
        // Replaces any earlier receiver, so a test can call Prepare again with another field, as
        // the PID-3 test does.
        receiver = std::make_unique<AdtReceiver>(fresh.db(), AdtSettings{field});
        QString error;
        ASSERT_TRUE(receiver->Prepare(&error)) << error.toStdString();
    }

    Hl7Answer Send(const TestAdt& adt) { return receiver->Receive(adt.Bytes(), Source).answer; }

    void Accepted(const TestAdt& adt)
    {
        const Hl7Answer answer = Send(adt);
        // AA is the accepting code; the answer text is printed when it differs.
        EXPECT_EQ(answer.code, QStringLiteral("AA")) << answer.text.toStdString();
    }

    std::vector<Admission> Patients(const QString& serial = QStringLiteral("Z100"))
    {
        std::vector<Admission> found;
        // EXPECT rather than ASSERT because the helper returns a value; on failure the list is
        // empty.
        EXPECT_TRUE(FindAdmissionsBySerial(fresh.db(), serial, found));
        return found;
    }

    Admission Patient(const QString& serial = QStringLiteral("Z100"))
    {
        const std::vector<Admission> found = Patients(serial);
        // Exactly one admission is expected; a default Admission is returned when none exists, so
        // later field checks fail instead of reading an empty vector.
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? Admission() : found.front();
    }

    // Name, sex, age, age unit, section and bed.
    static QStringList Texts(const PatientRegistration& r)
    {
        return {r.Name, r.Sex, r.Age, r.AgeUnit, r.InHospitalSection, r.BedNo};
    }

    QStringList Sections()
    {
        QStringList names;
        EXPECT_TRUE(ReadSectionNames(fresh.db(), names));
        return names;
    }

    std::unique_ptr<AdtReceiver> receiver;
};

TEST_P(AdtReceiverTest, AdmitRegistersAsTheDialogDoesAndAddsAnUnknownSection)
{
    // Admission gives a 32-character ContentID, status 1, no discharge date, and the new section
    // 内科 appended after 外科; a second admission to 内科 adds no section.
    Accepted(TestAdt());
    const Admission a = Patient();
    EXPECT_EQ(a.ContentID.size(), 32);
    EXPECT_EQ(a.CurrentStatus, 1);
    EXPECT_FALSE(a.OutHospitalDate.isValid());
    EXPECT_EQ(Texts(a.registration), QStringList({"张三", "男", "45", "岁", "内科", "12"}));
    EXPECT_EQ(a.registration.InHospitalDate, QDateTime(QDate(2015, 3, 7), QTime(8, 5)));
    EXPECT_EQ(Sections(), QStringList({QStringLiteral("外科"), QStringLiteral("内科")}));
    TestAdt another;
    another.control = QStringLiteral("C2");
    another.serial = QStringLiteral("Z101");
    another.section = QStringLiteral("内科");
    Accepted(another);
    EXPECT_EQ(Sections().size(), 2);
}

TEST_P(AdtReceiverTest, TransferDischargeUndoAndUpdateChangeTheRegistration)
{
    Accepted(TestAdt());
    TestAdt transfer;
    transfer.event = QStringLiteral("A02");
    transfer.control = QStringLiteral("C2");
    transfer.section = QStringLiteral("外科");
    transfer.bed = QStringLiteral("3");
    // A transfer carries no birth, sex, admission time or name; the name registered at admission
    // stays.
    transfer.birth = transfer.sex = transfer.admitted = transfer.family = transfer.given = {};
    Accepted(transfer);
    EXPECT_EQ(Patient().registration.InHospitalSection, QStringLiteral("外科"));
    EXPECT_EQ(Patient().registration.BedNo, QStringLiteral("3"));
    EXPECT_EQ(Patient().registration.Name, QStringLiteral("张三"));

    // Discharge sets status 2 and the discharge time; the undo (A13) sets status 1 again and
    // clears the time.
    TestAdt discharge = transfer;
    discharge.event = QStringLiteral("A03");
    discharge.control = QStringLiteral("C3");
    discharge.discharged = QStringLiteral("20150320093000");
    Accepted(discharge);
    EXPECT_EQ(Patient().CurrentStatus, 2);
    EXPECT_EQ(Patient().OutHospitalDate, QDateTime(QDate(2015, 3, 20), QTime(9, 30)));

    TestAdt undo = transfer;
    undo.event = QStringLiteral("A13");
    undo.control = QStringLiteral("C4");
    Accepted(undo);
    EXPECT_EQ(Patient().CurrentStatus, 1);
    EXPECT_FALSE(Patient().OutHospitalDate.isValid());

    // Name is family, a space, then given; sex F becomes 女. Birth 20140401 gives 11 months (月)
    // only when counted to the admission on 2015-03-07. Empty section, bed and admission time keep
    // 外科 and 3.
    TestAdt update;
    update.event = QStringLiteral("A08");
    update.control = QStringLiteral("C5");
    update.family = QStringLiteral("O'Brien");
    update.given = QStringLiteral("Ann");
    update.sex = QStringLiteral("F");
    update.birth = QStringLiteral("20140401");
    update.section = update.bed = update.admitted = {};
    Accepted(update);
    EXPECT_EQ(Texts(Patient().registration),
              QStringList({"O'Brien Ann", "女", "11", "月", "外科", "3"}));
}

TEST_P(AdtReceiverTest, CancellingAnAdmissionNeedsAnEmptyChart)
{
    TestAdt cancel;
    cancel.event = QStringLiteral("A11");
    for (const char* serial : {"Z100", "Z101"}) {
        TestAdt admit;
        admit.serial = QLatin1String(serial);
        admit.control = QStringLiteral("A-") + admit.serial;
        Accepted(admit);
    }
    const QString charted = Patient(QStringLiteral("Z101")).ContentID;
    _TemperatureData chart(&fresh.db());
    ASSERT_TRUE(WardService(fresh.db(), QStringLiteral("nurse1")).OpenPatientChart(chart, charted));
    // A day keyed by its date is written into Z101's chart, so that admission has chart data while
    // Z100 has none.
    chart.EditDays()[QStringLiteral("2015-03-07")].Date = QStringLiteral("2015-03-07");
    ASSERT_TRUE(chart.SaveChart());

    cancel.control = QStringLiteral("X1");
    Accepted(cancel);
    EXPECT_TRUE(Patients().empty());
    cancel.control = QStringLiteral("X2");
    cancel.serial = QStringLiteral("Z101");
    const Hl7Answer refused = Send(cancel);
    // Z101's cancellation is refused with AE and its admission keeps the same ContentID.
    EXPECT_EQ(refused.code, QStringLiteral("AE"));
    EXPECT_EQ(refused.text, QStringLiteral("病人已有体温单数据，不能取消入院"));
    EXPECT_EQ(Patient(QStringLiteral("Z101")).ContentID, charted);
}

// The hospital system cannot change an archived record either: each event
// is answered "record locked" and nothing of the patient changes.
TEST_P(AdtReceiverTest, AnArchivedPatientIsRefusedAsALockedRecord)
{
    Accepted(TestAdt());
    TestAdt discharge;
    discharge.event = QStringLiteral("A03");
    discharge.control = QStringLiteral("C2");
    discharge.discharged = QStringLiteral("20150320093000");
    Accepted(discharge);
    const Admission before = Patient();
    // Archiving follows the discharge; afterwards every event for the patient is refused.
    ASSERT_TRUE(WardService(fresh.db(), QStringLiteral("admin")).Archive(before.ContentID));
    const struct {
        const char* event;
        // A pointer to the one TestAdt field each event changes; null leaves the defaults.
        QString TestAdt::*field;
        const char* value;
    } events[] = {
        {"A13", nullptr, nullptr},
        {"A08", &TestAdt::family, "李"},
        {"A02", &TestAdt::bed, "9"},
        {"A11", nullptr, nullptr},
        {"A03", &TestAdt::discharged, "20150321093000"},
    };
    // Control IDs run from C11 up, distinct from C1 and C2, so no event is treated as a repeat of
    // an earlier one.
    int control = 10;
    for (const auto& e : events) {
        SCOPED_TRACE(e.event);
        TestAdt adt;
        adt.event = QLatin1String(e.event);
        adt.control = QStringLiteral("C%1").arg(++control);
        if (e.field)
            adt.*e.field = QString::fromUtf8(e.value);
        const Hl7Answer answer = Send(adt);
        EXPECT_EQ(answer.code, QStringLiteral("AE"));
        EXPECT_EQ(answer.text, QStringLiteral("该病历已归档，不能修改!"));
        ASSERT_TRUE(answer.problem);
        // Besides the text, the problem carries the RecordLocked error code.
        EXPECT_EQ(answer.problem->errorCode, hl7error::RecordLocked);
    }
    const Admission after = Patient();
    EXPECT_EQ(after.CurrentStatus, 2);
    EXPECT_EQ(after.OutHospitalDate, before.OutHospitalDate);
    EXPECT_EQ(Texts(after.registration), Texts(before.registration));
}

TEST_P(AdtReceiverTest, AMessageSentAgainIsAppliedOnce)
{
    Accepted(TestAdt());
    // The identical message is answered AA with a text starting 重复消息, and no second admission
    // appears.
    const Hl7Answer again = Send(TestAdt());
    EXPECT_EQ(again.code, QStringLiteral("AA"));
    EXPECT_TRUE(again.text.startsWith(QStringLiteral("重复消息"))) << again.text.toStdString();
    EXPECT_EQ(Patients().size(), 1u);

    // Across runs and workstations: another receiver on another connection.
    Database other;
    ASSERT_TRUE(other.Open(fresh.settings()));
    // A receiver on a separate connection also treats the message as applied, so what was applied
    // is kept in the database.
    AdtReceiver second(other, {AdmissionNumberField::Pv1_19});
    ASSERT_TRUE(second.Prepare());
    EXPECT_EQ(second.Receive(TestAdt().Bytes(), Source).answer.code, QStringLiteral("AA"));
    EXPECT_EQ(Patients().size(), 1u);

    TestAdt reused;
    // Same control ID as the first message but another serial: refused with error code 205, and
    // Z999 is not admitted.
    reused.serial = QStringLiteral("Z999");
    const Hl7Answer clash = Send(reused);
    EXPECT_EQ(clash.code, QStringLiteral("AE"));
    ASSERT_TRUE(clash.problem);
    EXPECT_EQ(clash.problem->errorCode, 205);
    EXPECT_TRUE(Patients(QStringLiteral("Z999")).empty());
}

// Two listeners, each on its own connection, given one message at the same
// moment, round after round: it is applied once and both answer AA.
TEST_P(AdtReceiverTest, TheSameMessageSentToTwoListenersAtOnceIsAppliedOnce)
{
    constexpr int Rounds = 200;
    // Each round has its own control ID and serial, so every round is a new message.
    const auto message = [](int round) {
        TestAdt adt;
        adt.control = QStringLiteral("R%1").arg(round);
        adt.serial = QStringLiteral("S%1").arg(round);
        return adt.Bytes();
    };
    // Two parties: each round both threads pass arrive_and_wait together. A thread that cannot
    // open drops out, so the other does not wait forever; its short answer list then fails the
    // size checks.
    std::barrier together(2);
    const auto listen = [&](std::vector<Hl7Answer>& answers) {
        Database db;
        if (!db.Open(fresh.settings())) {
            together.arrive_and_drop();
            return;
        }
        AdtReceiver listener(db, {AdmissionNumberField::Pv1_19});
        for (int round = 0; round < Rounds; ++round) {
            together.arrive_and_wait();
            answers.push_back(listener.Receive(message(round), Source).answer);
        }
    };
    std::vector<Hl7Answer> first, second;
    // std::ref lets the thread fill the caller's vector; this thread fills first.
    std::thread other(listen, std::ref(second));
    listen(first);
    other.join();
    ASSERT_EQ(first.size(), size_t(Rounds));
    ASSERT_EQ(second.size(), size_t(Rounds));
    int refused = 0, notOnce = 0;
    QString said;
    for (int round = 0; round < Rounds; ++round) {
        // Any non-AA answer counts as refused, and the last such text is kept for the failure
        // message; notOnce counts serials without exactly one admission.
        for (const Hl7Answer& answer : {first[round], second[round]}) {
            if (answer.code != u"AA") {
                ++refused;
                said = answer.text;
            }
        }
        notOnce += Patients(QStringLiteral("S%1").arg(round)).size() != 1;
    }
    EXPECT_EQ(refused, 0) << said.toStdString();
    EXPECT_EQ(notOnce, 0);
}

TEST_P(AdtReceiverTest, BadMessagesChangeNothing)
{
    Accepted(TestAdt());
    // Builds a message that would admit Z200 into a new section 新科室, then applies one change to
    // it.
    const auto with = [](auto change) {
        TestAdt adt;
        adt.control = QStringLiteral("BAD");
        adt.serial = QStringLiteral("Z200");
        adt.section = QStringLiteral("新科室");
        change(adt);
        return adt;
    };
    // Each case gives the expected code and a fragment of the answer text: AR for an unhandled
    // message type, event or charset, AE for bad or conflicting content.
    struct Case {
        TestAdt adt;
        const char* code;
        const char* reason;
    } cases[] = {
        {with([](TestAdt& s) { s.type = QStringLiteral("ORU"); }), "AR", "不是ADT消息"},
        {with([](TestAdt& s) { s.event = QStringLiteral("A04"); }), "AR", "不处理的ADT事件A04"},
        {with([](TestAdt& s) { s.control.clear(); }), "AE", "缺少MSH-10"},
        {with([](TestAdt& s) { s.serial.clear(); }), "AE", "缺少PV1-19（住院号）"},
        {with([](TestAdt& s) { s.family = s.given = {}; }), "AE", "缺少PID-5（姓名）"},
        {with([](TestAdt& s) { s.birth.clear(); }), "AE", "缺少PID-7（出生日期）"},
        {with([](TestAdt& s) { s.birth = QStringLiteral("1970"); }), "AE", "PID-7（出生日期）不是"},
        {with([](TestAdt& s) { s.birth = QStringLiteral("20150308"); }), "AE",
         "出生日期晚于入院时间"},
        {with([](TestAdt& s) { s.sex = QStringLiteral("X"); }), "AE", "PID-8（性别）代码X"},
        {with([](TestAdt& s) { s.section.clear(); }), "AE", "缺少PV1-3（科室）"},
        {with([](TestAdt& s) { s.bed.clear(); }), "AE", "缺少PV1-3.3（床号）"},
        {with([](TestAdt& s) { s.admitted = QStringLiteral("20150307"); }), "AE",
         "PV1-44（入院时间）不是"},
        {with([](TestAdt& s) { s.serial = QStringLiteral("Z100"); }), "AE", "住院号已经占用"},
        {with([](TestAdt& s) { s.event = QStringLiteral("A02"); }), "AE", "没有住院号为Z200的病人"},
        {with([](TestAdt& s) {
             // Discharge at 2015-03-06 12:00, before Z100's admission at 2015-03-07 08:05.
             s.event = QStringLiteral("A03");
             s.serial = QStringLiteral("Z100");
             s.discharged = QStringLiteral("201503061200");
         }),
         "AE", "出院时间早于入院时间"},
        {with([](TestAdt& s) {
             // Undoing a discharge for Z100, which was never discharged.
             s.event = QStringLiteral("A13");
             s.serial = QStringLiteral("Z100");
         }),
         "AE", "病人没有出院"},
        {with([](TestAdt& s) { s.charset = QStringLiteral("8859/1"); }), "AR", "不支持的字符集"},
    };
    // Snapshot of Z100 to prove no bad message changed it.
    const Admission before = Patient();
    for (const Case& c : cases) {
        const Hl7Answer answer = Send(c.adt);
        EXPECT_EQ(answer.code, QLatin1String(c.code)) << c.reason;
        EXPECT_TRUE(answer.text.contains(QString::fromUtf8(c.reason)))
            << c.reason << " / " << answer.text.toStdString();
        ASSERT_TRUE(answer.problem);
    }
    // No bad message added 新科室 or Z200.
    EXPECT_EQ(Sections(), QStringList({QStringLiteral("外科"), QStringLiteral("内科")}));
    EXPECT_TRUE(Patients(QStringLiteral("Z200")).empty());
    const Admission after = Patient();
    EXPECT_EQ(after.CurrentStatus, before.CurrentStatus);
    EXPECT_EQ(after.registration.Name, before.registration.Name);
    // None was recorded as applied: the same control ID still works.
    TestAdt good = with([](TestAdt&) {});
    Accepted(good);
    EXPECT_EQ(Patient(QStringLiteral("Z200")).registration.InHospitalSection,
              QStringLiteral("新科室"));
}

TEST_P(AdtReceiverTest, TheSiteMayTakeTheAdmissionNumberFromPid3)
{
    // The admission number now comes from PID-3.
    Prepare(AdmissionNumberField::Pid_3);
    TestAdt adt;
    adt.serial = QStringLiteral("P300");
    QByteArray bytes = adt.Bytes();
    // Only PID-3 still carries P300, so the admission must be filed under P300 and not under V9.
    bytes.replace("|P300|||", "|V9|||"); // PV1-19 holds another number
    EXPECT_EQ(receiver->Receive(bytes, Source).answer.code, QStringLiteral("AA"));
    EXPECT_EQ(Patients(QStringLiteral("P300")).size(), 1u);
    EXPECT_TRUE(Patients(QStringLiteral("V9")).empty());
}

// Every change the hospital system sends reaches the other workstations as
// the dialogs' changes do: their lists follow within two seconds.
TEST_P(AdtReceiverTest, EveryAppliedEventIsHeardByAnotherWorkstation)
{
    Database other;
    ASSERT_TRUE(other.Open(fresh.settings()));
    DatabaseWatch watch(other);
    // A 50 ms look interval keeps each wait short.
    watch.SetLookInterval(50); // the test need not wait for the watch's second
    watch.Start();
    // On PostgreSQL the watch reports PatientsChanged; other engines only report DatabaseChanged.
    const bool server = GetParam() == Engine::PostgreSQL;
    QSignalSpy heard(&watch,
                     server ? &DatabaseWatch::PatientsChanged : &DatabaseWatch::DatabaseChanged);
    const auto event = [](const char* type, const char* control) {
        TestAdt adt;
        adt.event = QLatin1String(type);
        adt.control = QLatin1String(control);
        adt.discharged = QStringLiteral("20150320093000");
        return adt;
    };
    // Admit, transfer, discharge, undo, update and cancel, in that order, each heard within 2000
    // ms after heard is cleared; the final cancel leaves no patient.
    for (const TestAdt& adt : {event("A01", "C1"), event("A02", "C2"), event("A03", "C3"),
                               event("A13", "C4"), event("A08", "C5"), event("A11", "C6")}) {
        heard.clear();
        Accepted(adt);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 2000))
            << adt.event.toStdString();
    }
    EXPECT_TRUE(Patients().empty());
}

// Every test runs once for each engine in AllEngines.
INSTANTIATE_TEST_SUITE_P(Engines, AdtReceiverTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
