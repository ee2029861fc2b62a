/*
 * Drives the program's adt, adt-listen and fhir commands end to end through the shell fixture.
 * Node scripts build the HL7 input, and the tests check acknowledgements, stderr and stored
 * admissions. Helpers build message files (BuildFile through build-adt-file.js, WriteMessage from
 * TestAdt bytes), make a PostgreSQL home with init-db, and read admissions back by number. The
 * concurrency tests start two program processes on one home before waiting on either, then count
 * AA and AE answers and the admissions stored under the shared number. SetUp runs InitHome, so
 * home "h" and its local database exist before any command.
 */
#include "db/Engines.h"
#include "interop/TestAdt.h"
#include "support/InteropTools.h"

#include "db/Admissions.h"

#include <QJsonObject>

#include <algorithm>

namespace kelvaro
{
namespace
{

using test::Outcome;

// The interface commands as a shell user and an interface engine meet them,
// with messages made by npm's HL7 libraries.
class InteropCommandTest : public test::ShellTest
{
protected:
    void SetUp() override { InitHome(); }

    // Opens a new connection to home "h"'s local file on every call, so it sees rows committed by
    // the separate program processes. A failed open or lookup is reported by EXPECT and the result
    // may simply be empty.
    std::vector<Admission> Patients(const QString& serial)
    {
        Database db;
        ConnectionSettings settings;
        settings.file = Path(QStringLiteral("h/QMDB.mdb"));
        std::vector<Admission> found;
        EXPECT_TRUE(db.Open(settings));
        EXPECT_TRUE(FindAdmissionsBySerial(db, serial, found));
        return found;
    }

    // The JSON list is written beside the target, and build-adt-file.js turns it into the HL7 file
    // `name`. The bare name is returned because commands run with the shell directory as their
    // working directory.
    QString BuildFile(const QString& name, const QJsonArray& messages)
    {
        const Outcome built = test::RunNode(
            QStringLiteral("build-adt-file.js"),
            {test::WriteMessageList(Path(name + QStringLiteral(".json")), messages), Path(name)},
            shell.path());
        EXPECT_EQ(built.exitCode, 0) << built;
        return name;
    }

    // An installation in "pg" on the database `server`, made by init-db.
    void InitServerHome(const ConnectionSettings& server)
    {
        // ASSERT only leaves this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE
        // so that the test stops too.
        const Outcome made = Type({"--home", "pg", "init-db", "--kind", "PostgreSQL", "--server",
                                   server.ServerName, "--user", server.DBUser, "--password",
                                   server.DBPassword, "--database", server.DBName});
        ASSERT_EQ(made.exitCode, 0) << made;
    }

    // The message in a file named by its control ID; its name.
    QString WriteMessage(const test::TestAdt& adt)
    {
        const QString name = adt.control + QStringLiteral(".hl7");
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(adt.Bytes());
        // The QFile closes when it leaves scope here, so the bytes are on disk before any program
        // is started with this name.
        return name;
    }

    // Two programs on `home` given an admission of the same number under two
    // control IDs at the same moment, round after round: one admits, the other
    // answers AE that the number is taken, and one patient has the number.
    void AdmitOneNumberTwiceAtOnce(const QString& home, Database& db)
    {
        constexpr int Rounds = 20;
        for (int round = 0; round < Rounds; ++round) {
            SCOPED_TRACE(round);
            const QString serial = QStringLiteral("R%1").arg(round);
            QStringList files;
            // Distinct control IDs, e.g. "R3-0" and "R3-1" in round 3, keep the repeat check from
            // treating the two as one message, so the clash can only come from the shared number.
            for (const char* control : {"-0", "-1"}) {
                test::TestAdt adt;
                adt.serial = serial;
                adt.control = serial + QLatin1String(control);
                files << WriteMessage(adt);
            }
            // Both processes are started before either is waited on, so that their admissions
            // overlap.
            QProcess programs[2];
            for (int i = 0; i < 2; ++i)
                Start(programs[i], {"--home", home, "adt", "--in", files[i]});
            QStringList answers;
            for (QProcess& program : programs) {
                const Outcome outcome = test::Finished(program);
                answers << outcome.out;
                // The exit code must follow the answer: 0 for the program that answered AA, 1 for
                // the one that answered AE.
                EXPECT_EQ(outcome.exitCode, outcome.out.contains(u"MSA|AA|") ? 0 : 1) << outcome;
            }
            EXPECT_EQ(answers.filter(QStringLiteral("MSA|AA|")).size(), 1)
                << answers.join(u'\n').toStdString();
            EXPECT_EQ(answers.filter(QStringLiteral("MSA|AE|")).size(), 1);
            // Only the AE answer may carry the text saying the number is taken.
            EXPECT_EQ(
                answers.filter(QStringLiteral("住院号已经占用，不能重复使用，请确认!")).size(), 1);
            std::vector<Admission> found;
            EXPECT_TRUE(FindAdmissionsBySerial(db, serial, found));
            EXPECT_EQ(found.size(), 1u);
        }
    }

    // One day before the run, shared by the admissions the tests build.
    const QDateTime admitted = QDateTime::currentDateTime().addDays(-1);
};

TEST_F(InteropCommandTest, AdtFileAppliesEachMessageOnceAndAnswersEach)
{
    const QString file =
        BuildFile(QStringLiteral("in.hl7"),
                  {test::Admit("M1", "H900", "赵", "六", "心内科", "7", admitted),
                   test::Admit("M2", "H901", "Smith", "Ann", "内科", "8", admitted)});
    // The same file is run twice. Both runs answer AA for each message, but only the second marks
    // both messages as repeats, so the marker count is 0 and then 2.
    for (int run = 0; run < 2; ++run) {
        const Outcome outcome = Type({"--home", "h", "adt", "--in", file});
        EXPECT_EQ(outcome.exitCode, 0) << outcome;
        EXPECT_EQ(outcome.out.count(QStringLiteral("\nMSA|AA|M")), 2) << outcome;
        EXPECT_EQ(outcome.out.count(QStringLiteral("重复消息")), run == 0 ? 0 : 2) << outcome;
    }
    // Still exactly one patient after two runs, so the repeats were not applied again.
    ASSERT_EQ(Patients("H900").size(), 1u);
    // Family and given names are joined with no space for the Chinese pair and with one space for
    // "Smith Ann".
    EXPECT_EQ(Patients("H900").front().registration.Name, QStringLiteral("赵六"));
    EXPECT_EQ(Patients("H901").front().registration.Name, QStringLiteral("Smith Ann"));

    // M4 discharges a number that has no patient. M3 is still applied and answered AA, M4 gets AE
    // plus an ERR segment, and the run exits 1, reporting on stderr one of two messages
    // unprocessed.
    const QString bad = BuildFile(QStringLiteral("bad.hl7"),
                                  {test::Admit("M3", "H902", "钱", "七", "内科", "9", admitted),
                                   QJsonObject{{"event", "A03"},
                                               {"control", "M4"},
                                               {"serial", "H903"},
                                               {"discharged", "202001010000"}}});
    const Outcome outcome = Type({"--home", "h", "adt", "--in", bad});
    EXPECT_EQ(outcome.exitCode, 1) << outcome;
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("\nMSA|AA|M3|"))) << outcome;
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("\nMSA|AE|M4|没有住院号为H903的病人\nERR|")))
        << outcome;
    EXPECT_EQ(outcome.err, QStringLiteral("kelvaro: adt: 2 条消息中有 1 条未处理\n"));
}

TEST_F(InteropCommandTest, WrongLinesAndSettingsAreRefused)
{
    // Each case pairs a command line with text its stderr must contain. Every case must exit 1.
    struct Case {
        QStringList line;
        const char* says;
    } cases[] = {
        {{"--home", "h", "adt"}, "缺少 --in"},
        {{"--home", "h", "adt", "--in", "none.hl7"}, "无法读取"},
        {{"--home", "h", "adt-listen"}, "缺少 --port"},
        {{"--home", "h", "adt-listen", "--port", "70000"}, "--port 须为0至65535之间的端口号"},
        {{"--home", "h", "adt-listen", "--port", "0", "--bind", "ward"}, "--bind 须为IP地址"},
        {{"--home", "h", "adt-listen", "--port", "0", "--allow", "10.0.0.0/33"},
         "--allow 须为IP地址或网段"},
        {{"--home", "h", "adt-listen", "--port", "0", "--allow"}, "--allow 缺少取值"},
        {{"--home", "h", "adt-listen", "--port", "0", "--max-connections", "0"},
         "--max-connections 须为1至"},
        {{"--home", "h", "adt-listen", "--port", "0", "--idle-timeout", "soon"},
         "--idle-timeout 须为1至"},
        {{"--home", "h", "fhir", "--serial", "X1", "--out", "x.json"}, "没有住院号为 X1 的病人"},
    };
    // The empty file is checked after the loop, and only on its stderr text.
    QFile(Path("empty.hl7")).open(QIODevice::WriteOnly);
    for (const Case& c : cases) {
        const Outcome outcome = Type(c.line);
        EXPECT_EQ(outcome.exitCode, 1) << outcome;
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.says))) << c.says << "\n" << outcome;
    }
    const Outcome empty = Type({"--home", "h", "adt", "--in", "empty.hl7"});
    EXPECT_TRUE(empty.err.contains(QStringLiteral("中没有HL7消息"))) << empty;

    // Adds an ADT element naming PV2-1 just before the closing BaseConfig tag. seek(0) with
    // resize(0) empties the file before the rewrite, so no old bytes remain after the new text.
    QFile config(Path("h/AppConfig.xml"));
    ASSERT_TRUE(config.open(QIODevice::ReadWrite));
    const QByteArray text =
        config.readAll().replace("</BaseConfig>", "<ADT AdmissionNumber=\"PV2-1\"/></BaseConfig>");
    config.seek(0);
    config.resize(0);
    config.write(text);
    config.close();
    const Outcome configured =
        Type({"--home", "h", "adt", "--in",
              BuildFile("one.hl7", {test::Admit("M1", "H1", "a", "b", "c", "1", admitted)})});
    EXPECT_EQ(configured.exitCode, 1) << configured;
    // The refusal lists the two accepted fields and echoes the configured one.
    EXPECT_TRUE(configured.err.contains(QStringLiteral("须为 PV1-19 或 PID-3，而不是 PV2-1")))
        << configured;
}

TEST_F(InteropCommandTest, ListenerServesConnectionsAndStopsOnSigterm)
{
    test::AdtListener listener;
    ASSERT_TRUE(listener.Start(Path(QStringLiteral("h"))));
    // The list is read by send-adt.js. The partial entry gets no answer line and leaves no patient
    // "HALF". The parallel pair is sent together, the oversized entry is refused as BIG, the
    // repeated D1 is still answered AA, and the ORU is refused.
    const QJsonArray messages = {
        QJsonObject{{"partial", true}},
        QJsonObject{
            {"parallel", QJsonArray{test::Admit("P1", "H910", "钱", "七", "内科", "1", admitted),
                                    test::Admit("P2", "H911", "孙", "八", "内科", "2", admitted)}}},
        QJsonObject{{"event", "A02"},
                    {"control", "T1"},
                    {"serial", "H910"},
                    {"section", "外科"},
                    {"bed", "9"}},
        QJsonObject{{"oversized", 1100000}},
        QJsonObject{{"event", "A03"},
                    {"control", "D1"},
                    {"serial", "H911"},
                    {"discharged", QDateTime::currentDateTime().toString("yyyyMMddHHmm")}},
        QJsonObject{{"event", "A03"},
                    {"control", "D1"},
                    {"serial", "H911"},
                    {"discharged", QDateTime::currentDateTime().toString("yyyyMMddHHmm")}},
        QJsonObject{{"event", "ORU"}, {"control", "X1"}, {"serial", "H911"}},
    };
    const Outcome sent = test::RunNode(
        QStringLiteral("send-adt.js"),
        {listener.port, test::WriteMessageList(Path("messages.json"), messages)}, shell.path());
    ASSERT_EQ(sent.exitCode, 0) << sent;
    // Keeps the first two tab-separated fields of each line: the acknowledgement code and the
    // control ID.
    QStringList answers = sent.out.split(u'\n', Qt::SkipEmptyParts);
    for (QString& answer : answers)
        answer = answer.section(u'\t', 0, 1);
    // The parallel admissions may be answered in either order, so only the first two lines are
    // sorted. The min guards against output with fewer than two lines.
    std::sort(answers.begin(), answers.begin() + std::min<qsizetype>(2, answers.size()));
    EXPECT_EQ(answers,
              QStringList({"AA\tP1", "AA\tP2", "AA\tT1", "AR\tBIG", "AA\tD1", "AA\tD1", "AR\tX1"}))
        << sent;

    // The listener must exit 0, and its stopped line must be the last thing on stderr.
    const Outcome stopped = listener.Stop();
    EXPECT_EQ(stopped.exitCode, 0) << stopped;
    EXPECT_TRUE(stopped.err.endsWith(QStringLiteral("kelvaro: adt-listen: 已停止\n"))) << stopped;
    EXPECT_TRUE(Patients("HALF").empty());
    ASSERT_EQ(Patients("H910").size(), 1u);
    // The A02 transfer moved H910 from the admitting section to the new one.
    EXPECT_EQ(Patients("H910").front().registration.InHospitalSection, QStringLiteral("外科"));
    // The D1 discharge is checked as CurrentStatus 2.
    EXPECT_EQ(Patients("H911").front().CurrentStatus, 2);
}

// Programs started at once on a PostgreSQL database made before the table of
// applied messages existed, each given the same admission, round after
// round: both start, both answer AA, and the patient is admitted once.
TEST_F(InteropCommandTest, TwoProgramsAtOnceOnAnOlderServerDatabase)
{
    test::FreshDatabase fresh;
    KELVARO_FRESH_DATABASE_OR_SKIP(fresh, Engine::PostgreSQL,
                                   test::FreshDatabase::Contents::Nothing);
    ASSERT_NO_FATAL_FAILURE(InitServerHome(fresh.settings()));
    Database db;
    ASSERT_TRUE(db.Open(fresh.settings()));
    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        // Dropping the applied-messages table puts the database back in its older shape each
        // round, so both programs find it missing at once. The result of Exec is ignored, since
        // the table may not exist yet.
        db.Exec(QStringLiteral("drop table tblAdtMessage"));
        test::TestAdt adt;
        // Control ID and number are the same, e.g. "G0" in round 0.
        adt.control = adt.serial = QStringLiteral("G%1").arg(round);
        const QString file = WriteMessage(adt);
        QProcess programs[2];
        for (QProcess& program : programs) {
            program.setWorkingDirectory(shell.path());
            program.start(QStringLiteral(KELVARO_PROGRAM), {"--home", "pg", "adt", "--in", file});
        }
        for (QProcess& program : programs) {
            const Outcome outcome = test::Finished(program);
            EXPECT_EQ(outcome.exitCode, 0) << "round " << round << "\n" << outcome;
            // Both programs must answer AA for the same control ID, while the count below demands
            // a single admission.
            EXPECT_TRUE(outcome.out.contains(QStringLiteral("\nMSA|AA|") + adt.control)) << outcome;
        }
        std::vector<Admission> found;
        EXPECT_TRUE(FindAdmissionsBySerial(db, adt.serial, found));
        EXPECT_EQ(found.size(), 1u) << "round " << round;
    }
}

TEST_F(InteropCommandTest, TwoProgramsAdmittingOneNumberAtOnceOnTheLocalFile)
{
    Database db;
    ConnectionSettings settings;
    settings.file = Path(QStringLiteral("h/QMDB.mdb"));
    ASSERT_TRUE(db.Open(settings));
    // The same race as on the server, with home "h" and its local file.
    AdmitOneNumberTwiceAtOnce(QStringLiteral("h"), db);
}

TEST_F(InteropCommandTest, TwoProgramsAdmittingOneNumberAtOnceOnTheServer)
{
    test::FreshDatabase fresh;
    KELVARO_FRESH_DATABASE_OR_SKIP(fresh, Engine::PostgreSQL,
                                   test::FreshDatabase::Contents::Nothing);
    ASSERT_NO_FATAL_FAILURE(InitServerHome(fresh.settings()));
    Database db;
    ASSERT_TRUE(db.Open(fresh.settings()));
    AdmitOneNumberTwiceAtOnce(QStringLiteral("pg"), db);
}

TEST_F(InteropCommandTest, FhirBundleOfADemoPatientValidates)
{
    // The demo home supplies the patient numbered 20240101 that is exported below.
    const Outcome demo = Type({"--home", "demo", "init-db", "--demo"});
    ASSERT_EQ(demo.exitCode, 0) << demo;
    const Outcome written =
        Type({"--home", "demo", "fhir", "--serial", "20240101", "--out", "bundle.json"});
    ASSERT_EQ(written.exitCode, 0) << written;
    EXPECT_EQ(written.out, QStringLiteral("FHIR数据导出成功!\n"));
    const Outcome validated =
        test::RunNode(QStringLiteral("validate-fhir.js"), {Path("bundle.json")}, shell.path());
    EXPECT_EQ(validated.exitCode, 0) << validated;
    // The validator's last line must report no problems. The first-line check rejects a bundle
    // with no entries, which would otherwise pass trivially.
    EXPECT_TRUE(validated.out.endsWith(QStringLiteral(" 0 problems\n"))) << validated;
    EXPECT_FALSE(validated.out.startsWith(QStringLiteral("0 entries"))) << validated;
}

} // namespace
} // namespace kelvaro
