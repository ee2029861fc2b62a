/*
 * Tests the access audit on every engine that AllEngines lists, each test on a fresh database from
 * EngineTest. Entries go in through AppendAudit, or straight into tblAuditLog with a chosen time,
 * and come back through ReadAuditLog under an AuditFilter. The tests check that an entry keeps its
 * fields, that reads come newest first and filter correctly, that updates and deletes are refused,
 * that an entry lives or dies with the transaction of the change it records, that older databases
 * get the tables, and that the CSV export has the expected form.
 */
#include "Engines.h"

#include "db/AuditLog.h"
#include "db/AuditQuery.h"
#include "db/Schema.h"

#include <QSysInfo>

namespace kelvaro
{
namespace
{

// The access audit on a fresh database of each engine.
class AuditLogTest : public kelvaro::test::EngineTest<>
{
protected:
    // Writes through the program's own AppendAudit, so the time and workstation are the ones the
    // program sets. An ASSERT failure here only returns from this helper, and the calling test
    // carries on.
    void Append(const AuditEntry& entry)
    {
        QString error;
        ASSERT_TRUE(AppendAudit(db(), entry, &error)) << error.toStdString();
    }

    // An entry of another day, as if written then.
    void AppendAt(const QString& time, const QString& user, const QString& operation,
                  const QString& serialNumber = {})
    {
        QString error;
        // Inserts into tblAuditLog directly so that LogTime can be any past moment. Workstation is
        // fixed to 'ws', Detail is empty and PatientID is left out; the arguments are pasted into
        // the statement as they stand.
        ASSERT_TRUE(db().Exec(QStringLiteral("insert into tblAuditLog (LogTime,Operator,"
                                             "Workstation,Operation,SerialNumber,Detail) "
                                             "values ('%1','%2','ws','%3','%4','')")
                                  .arg(time, user, operation, serialNumber),
                              &error))
            << error.toStdString();
    }

    // EXPECT rather than ASSERT records a failed read and still returns whatever the vector holds
    // after the call.
    std::vector<AuditRecord> Read(const AuditFilter& filter = {})
    {
        std::vector<AuditRecord> records;
        QString error;
        EXPECT_TRUE(ReadAuditLog(db(), filter, records, &error)) << error.toStdString();
        return records;
    }

    // Reduces the records to their operation names in read order, so a test can compare the order
    // against a QStringList.
    QStringList Operations(const AuditFilter& filter = {})
    {
        QStringList operations;
        for (const AuditRecord& record : Read(filter))
            operations << record.operation;
        return operations;
    }
};

TEST_P(AuditLogTest, AnEntryKeepsWhatItSaysWithTheDatabasesTimeAndTheHost)
{
    // The fields in order are user, operation, detail, patient id and serial number, matched one
    // by one by the checks below. The detail mixes full-width text, a comma and single quotes, so
    // it must survive any quoting on the way in.
    Append({QStringLiteral("nurse1"), audit::Login, QStringLiteral("科室：内科, 'x'"),
            QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), QStringLiteral("20240101")});
    const std::vector<AuditRecord> records = Read();
    ASSERT_EQ(records.size(), 1u);
    const AuditRecord& r = records.front();
    EXPECT_EQ(r.user, QStringLiteral("nurse1"));
    // audit::Login is stored as its display text, not as a code.
    EXPECT_EQ(r.operation, QStringLiteral("登录"));
    EXPECT_EQ(r.detail, QStringLiteral("科室：内科, 'x'"));
    EXPECT_EQ(r.patientId, QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_EQ(r.serialNumber, QStringLiteral("20240101"));
    EXPECT_EQ(r.workstation, QSysInfo::machineHostName());
    // abs lets either clock be ahead; the 120-second bound allows for a database clock that
    // differs slightly from the test host's.
    EXPECT_LT(std::abs(r.time.secsTo(QDateTime::currentDateTime())), 120)
        << r.time.toString().toStdString();
}

TEST_P(AuditLogTest, EntriesComeNewestFirstAndTheFiltersTakeThemApart)
{
    // Four entries over three days. b is the last second of 03-02, and c and d share the first
    // second of 03-03, so these are the edges a day filter must handle.
    AppendAt(QStringLiteral("2024-03-01 08:00:00"), QStringLiteral("nurse1"), QStringLiteral("a"),
             QStringLiteral("S1"));
    AppendAt(QStringLiteral("2024-03-02 23:59:59"), QStringLiteral("nurse2"), QStringLiteral("b"));
    AppendAt(QStringLiteral("2024-03-03 00:00:00"), QStringLiteral("ADT"), QStringLiteral("c"),
             QStringLiteral("S1"));
    AppendAt(QStringLiteral("2024-03-03 00:00:00"), QStringLiteral("nurse1"), QStringLiteral("d"),
             QStringLiteral("S2"));
    const QDate first(2024, 3, 1), second(2024, 3, 2), third(2024, 3, 3);
    // AuditFilter fields are from, to, user and serialNumber. For example, to = 03-02 keeps b at
    // 23:59:59 but drops c at 00:00:00 on 03-03, so "to" covers the whole of its day. from = 03-04
    // matches nothing.
    const struct {
        AuditFilter filter;
        QStringList operations;
    } cases[] = {
        {{}, {"d", "c", "b", "a"}}, // one second: the later entry first
        {{second, {}, {}, {}}, {"d", "c", "b"}},
        {{{}, second, {}, {}}, {"b", "a"}},
        {{second, second, {}, {}}, {"b"}},
        {{first, third, QStringLiteral("NURSE1"), {}}, {"d", "a"}}, // codes ignore letter case
        {{{}, {}, {}, QStringLiteral("S1")}, {"c", "a"}},
        {{{}, {}, QStringLiteral("nurse1"), QStringLiteral("S1")}, {"a"}},
        {{{}, {}, QStringLiteral("o'hara"), {}}, {}},
        {{third.addDays(1), {}, {}, {}}, {}},
    };
    // The failure message prints the filter so the failing case can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(Operations(c.filter), c.operations)
            << c.filter.from.toString().toStdString() << " " << c.filter.to.toString().toStdString()
            << " " << c.filter.user.toStdString() << " " << c.filter.serialNumber.toStdString();
}

TEST_P(AuditLogTest, NoStatementChangesOrDeletesAnEntry)
{
    Append({QStringLiteral("nurse1"), audit::Login, QStringLiteral("kept")});
    // The no-op update of LogTime is also refused, so the refusal does not depend on whether a
    // value actually changes.
    QStringList refused = {QStringLiteral("update tblAuditLog set Detail='changed'"),
                           QStringLiteral("update tblAuditLog set LogTime=LogTime"),
                           QStringLiteral("delete from tblAuditLog"),
                           QStringLiteral("delete from tblAuditLog where Detail='kept'")};
    // SQLite has no TRUNCATE statement, so that form is tried only on PostgreSQL.
    if (GetParam() == Engine::PostgreSQL)
        refused << QStringLiteral("truncate tblAuditLog");
    for (const QString& statement : refused) {
        QString error;
        EXPECT_FALSE(db().Exec(statement, &error)) << statement.toStdString();
        // Each refusal's message must name the table, so the user can tell why the statement
        // failed.
        EXPECT_TRUE(error.contains(QStringLiteral("tblAuditLog"), Qt::CaseInsensitive))
            << error.toStdString();
    }
    const std::vector<AuditRecord> records = Read();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().detail, QStringLiteral("kept"));
}

// An entry written with a change is kept exactly when the change is.
TEST_P(AuditLogTest, AnEntryGoesWithTheTransactionOfTheChangeItRecords)
{
    // Returns a change callback for AuditedChange. The section name is pasted into the insert.
    const auto addSection = [this](const QString& name) {
        return [this, name](QString* error) {
            return db().Exec("insert into tblSectionInfo(SectionName) values('" + name + "')",
                             error);
        };
    };
    // A change that fails because its table does not exist; its audit entry must not be kept.
    const auto failing = [this](QString* error) {
        return db().Exec(QStringLiteral("insert into tblNoSuchTable values(1)"), error);
    };
    QString error;
    EXPECT_TRUE(
        AuditedChange(db(), {QStringLiteral("admin"), audit::SectionAdded, QStringLiteral("内科")},
                      addSection(QStringLiteral("内科")), &error))
        << error.toStdString();
    // The failed change makes AuditedChange return false and leaves no entry for 外科.
    EXPECT_FALSE(
        AuditedChange(db(), {QStringLiteral("admin"), audit::SectionAdded, QStringLiteral("外科")},
                      failing, &error));
    // The test opens an outer transaction itself. Rolling it back after AuditedChange has
    // succeeded removes both the section and the entry, so AuditedChange writes inside the
    // caller's transaction and does not commit on its own.
    ASSERT_TRUE(db().Transaction(&error)) << error.toStdString();
    EXPECT_TRUE(
        AuditedChange(db(), {QStringLiteral("admin"), audit::SectionAdded, QStringLiteral("儿科")},
                      addSection(QStringLiteral("儿科")), &error));
    db().Rollback();

    // Only the first change survives, recorded with audit::SectionAdded's display text.
    EXPECT_EQ(Operations(), QStringList{QStringLiteral("新建科室")});
    Rows sections;
    ASSERT_TRUE(db().Select(QStringLiteral("select SectionName from tblSectionInfo"), sections));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections.front().text(QStringLiteral("SectionName")), QStringLiteral("内科"));
}

// A database made before the audit and the lockout gets their tables, the
// triggers with them, from the first program that opens it.
TEST_P(AuditLogTest, AnOlderDatabaseGetsTheTablesOnFirstUse)
{
    // Dropping both tables makes a database look like one made before the audit and the lockout
    // existed.
    for (const char* table : {"tblAuditLog", "tblLoginLock"})
        ASSERT_TRUE(db().Exec(QStringLiteral("drop table %1").arg(QLatin1String(table))));
    QString error;
    ASSERT_TRUE(EnsureFirstUseTables(db(), &error)) << error.toStdString();
    // A second call on a database that already has the tables must also succeed.
    ASSERT_TRUE(EnsureFirstUseTables(db(), &error)) << error.toStdString();
    int count = 0;
    // Every table named by SchemaTableNames exists again.
    ASSERT_TRUE(CountTables(db(), SchemaTableNames(), count));
    EXPECT_EQ(count, SchemaTableNames().size());
    Append({QStringLiteral("nurse1"), audit::Login, {}});
    // The table came back with its triggers, so a delete is refused.
    EXPECT_FALSE(db().Exec(QStringLiteral("delete from tblAuditLog")));
    EXPECT_EQ(Read().size(), 1u);
}

TEST_P(AuditLogTest, TheCsvHasTheTitlesAndOneLinePerEntry)
{
    // The detail holds a comma, double quotes and a newline, which together exercise every CSV
    // quoting rule.
    Append({QStringLiteral("nurse1"),
            audit::Login,
            QStringLiteral("a,\"b\"\nc"),
            {},
            QStringLiteral("S1")});
    const std::vector<AuditRecord> records = Read();
    ASSERT_EQ(records.size(), 1u);
    // Formatted the same way the CSV writes times, taken from the stored value rather than from
    // now.
    const QString time = records.front().time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The expected bytes are a UTF-8 byte order mark, then a header and a row each ending in CRLF.
    // The fifth column takes the serial number (S1), and the patient id does not appear at all.
    // The detail is wrapped in quotes with its inner quotes doubled and its newline kept inside
    // the field.
    EXPECT_EQ(AuditCsv(records),
              "\xEF\xBB\xBF" + (QStringLiteral("时间,用户,工作站,操作,住院号,详情\r\n") + time +
                                QStringLiteral(",nurse1,") + QSysInfo::machineHostName() +
                                QStringLiteral(",登录,S1,\"a,\"\"b\"\"\nc\"\r\n"))
                                   .toUtf8());
}

// Runs the suite once per engine from AllEngines, naming each run with EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, AuditLogTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
