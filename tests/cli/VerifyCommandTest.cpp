/*
 * Tests verify and the trigger check that runs at each command's start, on demo homes whose audit
 * and chart-history chains get three rows each through AppendAudit and AppendChartHistory. Tamper
 * opens the database file directly. TamperUnprotected first drops a table's NoUpdate and NoDelete
 * triggers so that a change goes through. Results are read from verify's tab-separated line per
 * table and from the error log. A test that damages a home calls MakeHome with a new name before
 * the next case, and later commands then run there.
 */
#include "common/CodePage.h"
#include "db/AuditLog.h"
#include "db/ChartHistory.h"
#include "db/Database.h"
#include "support/ShellFixture.h"

#include <QDir>
#include <QRegularExpression>

namespace kelvaro
{
namespace
{

using test::Outcome;

// `kelvaro verify` and the protections' check at every command's start, on a
// demo installation.
class VerifyCommand : public test::ShellTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeHome(QStringLiteral("h"))); }

    // A demo installation in `home`, the one the next commands use.
    void MakeHome(const QString& home)
    {
        // Must be set before InHome, which builds its "--home" from it.
        home_ = home;
        const Outcome made = InHome({QStringLiteral("init-db"), QStringLiteral("--demo")});
        ASSERT_EQ(made.exitCode, 0) << made;
        ASSERT_NO_FATAL_FAILURE(Populate());
    }

    // Rows of both chains, added as the program adds them.
    void Populate()
    {
        ConnectionSettings settings;
        settings.file = Path(home_ + QStringLiteral("/QMDB.mdb"));
        Database db;
        QString error;
        ASSERT_TRUE(db.Open(settings, &error)) << error.toStdString();
        // Three rounds give each chain rows dated 2015-03-01 to 2015-03-03.
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(AppendAudit(db, {QStringLiteral("nurse1"), audit::Login}, &error))
                << error.toStdString();
            ASSERT_TRUE(AppendChartHistory(db,
                                           {QStringLiteral("P1"),
                                            QStringLiteral("A1"),
                                            QStringLiteral("2015-03-0%1").arg(i),
                                            QDateTime::currentDateTime(),
                                            QStringLiteral("nurse1"),
                                            QStringLiteral("录入"),
                                            {},
                                            QByteArray("<Group/>"),
                                            {}},
                                           &error))
                << error.toStdString();
        }
    }

    Outcome InHome(const QStringList& args)
    {
        return Type(QStringList{QStringLiteral("--home"), home_} + args);
    }

    // The home's database, as anyone with the file may open it.
    void Tamper(const QStringList& statements)
    {
        ConnectionSettings settings;
        settings.file = Path(home_ + QStringLiteral("/QMDB.mdb"));
        Database db;
        QString error;
        ASSERT_TRUE(db.Open(settings, &error)) << error.toStdString();
        for (const QString& statement : statements)
            ASSERT_TRUE(db.Exec(statement, &error))
                << statement.toStdString() << ": " << error.toStdString();
    }

    // The triggers of a table dropped, then `statement` run.
    void TamperUnprotected(const QString& table, const QString& statement)
    {
        Tamper({QStringLiteral("drop trigger TR_%1_NoUpdate").arg(table),
                QStringLiteral("drop trigger TR_%1_NoDelete").arg(table), statement});
    }

    QString ErrorLog() const
    {
        QString text;
        const QDir log(Path(home_ + QStringLiteral("/Log")));
        // Sorted by name, so the files are always joined in the same order.
        for (const QString& name : log.entryList(QDir::Files, QDir::Name)) {
            QFile file(log.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += FromCodePage(file.readAll());
        }
        return text;
    }

    // The line verify printed for `table`, split at its tabs.
    static QStringList LineOf(const Outcome& outcome, const QString& table)
    {
        // Returns the first line that starts with the table name and a tab; an empty list when
        // none does, which then fails the callers' size checks.
        for (const QString& line : outcome.out.split(u'\n')) {
            if (line.startsWith(table + u'\t'))
                return line.split(u'\t');
        }
        return {};
    }

    QString home_;
};

TEST_F(VerifyCommand, AWholeChainIsOneLinePerTableAndItsEndGoesToTheErrorLog)
{
    const Outcome verified = InHome({QStringLiteral("verify")});
    ASSERT_EQ(verified.exitCode, 0) << verified;
    const QRegularExpression hash(QStringLiteral("^[0-9a-f]{64}$"));
    // A whole chain's line has four fields: the table, two positive numbers, and a 64-digit
    // lowercase hex hash. That hash must also be written to the error log.
    for (const char* table : {"tblAuditLog", "tblChartHistory"}) {
        const QStringList line = LineOf(verified, QLatin1String(table));
        ASSERT_EQ(line.size(), 4) << table << "\n" << verified;
        EXPECT_GT(line.at(1).toInt(), 0) << table;
        EXPECT_GT(line.at(2).toInt(), 0) << table;
        EXPECT_TRUE(hash.match(line.at(3)).hasMatch()) << line.at(3).toStdString();
        EXPECT_TRUE(ErrorLog().contains(line.at(3))) << ErrorLog().toStdString();
    }
    // Exactly two lines are printed, one per table.
    EXPECT_EQ(verified.out.count(u'\n'), 2) << verified;
}

TEST_F(VerifyCommand, AChangedMissingOrSlippedInRowIsNamedAndFails)
{
    struct Case {
        const char* table;
        const char* statement;
        const char* reason;
    };
    // A failing line has three fields: the table, a serial, and the reason. A changed or deleted
    // row is named as 2. For the inserted row the serial isn't checked, since the database assigns
    // it.
    const Case cases[] = {
        {"tblAuditLog", "update tblAuditLog set Operator='forged' where SerialNo=2", "修改"},
        {"tblChartHistory", "delete from tblChartHistory where SerialNo=2", "缺少行"},
        {"tblAuditLog", "insert into tblAuditLog (Operator,Operation) values ('forged','登录')",
         "不在哈希链中"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const QString table = QLatin1String(c.table);
        ASSERT_NO_FATAL_FAILURE(TamperUnprotected(table, QLatin1String(c.statement)));
        const Outcome verified = InHome({QStringLiteral("verify")});
        EXPECT_EQ(verified.exitCode, 1) << verified;
        const QStringList line = LineOf(verified, table);
        ASSERT_EQ(line.size(), 3) << verified;
        EXPECT_TRUE(line.at(2).contains(QString::fromUtf8(c.reason))) << verified;
        if (QByteArray(c.reason) != "不在哈希链中") {
            EXPECT_EQ(line.at(1), QStringLiteral("2"));
        }
        // Homes "hx", "hxx" and so on, each undamaged for the next case.
        ASSERT_NO_FATAL_FAILURE(MakeHome(home_ + u'x')); // a new one for the next case
    }
}

// A tail rewritten whole leaves a chain that holds together; the hash
// written down before is what it no longer holds.
TEST_F(VerifyCommand, AnAnchorCatchesARemovedTail)
{
    const Outcome before = InHome({QStringLiteral("verify")});
    ASSERT_EQ(before.exitCode, 0) << before;
    // The third field is the chain's last hash, and the second is the SerialNo the tail row is
    // then deleted by.
    const QStringList line = LineOf(before, QStringLiteral("tblChartHistory"));
    ASSERT_EQ(line.size(), 4) << before;
    EXPECT_EQ(InHome({QStringLiteral("verify"), QStringLiteral("--anchor"), line.at(3)}).exitCode,
              0);
    ASSERT_NO_FATAL_FAILURE(TamperUnprotected(
        QStringLiteral("tblChartHistory"),
        QStringLiteral("delete from tblChartHistory where SerialNo=%1").arg(line.at(2))));
    // Without its last row the chain still holds together, so a plain verify passes.
    const Outcome whole = InHome({QStringLiteral("verify")});
    EXPECT_EQ(whole.exitCode, 0) << whole;
    const Outcome anchored =
        InHome({QStringLiteral("verify"), QStringLiteral("--anchor"), line.at(3)});
    // With the anchor the removed tail is caught, and the error names the hash. An anchor that
    // isn't a hash fails and names itself.
    EXPECT_EQ(anchored.exitCode, 1) << anchored;
    EXPECT_TRUE(anchored.err.contains(line.at(3))) << anchored;
    const Outcome bad =
        InHome({QStringLiteral("verify"), QStringLiteral("--anchor"), QStringLiteral("xyz")});
    EXPECT_EQ(bad.exitCode, 1) << bad;
    EXPECT_TRUE(bad.err.contains(QStringLiteral("xyz"))) << bad;
}

// Whatever command runs next puts a dropped trigger back, and says so in the
// error log and the audit.
TEST_F(VerifyCommand, EveryCommandPutsBackADroppedTrigger)
{
    // The same two triggers are dropped before each command, so each run must restore them once
    // more and raise the count of restorations by one.
    const QStringList commands[] = {
        {QStringLiteral("backup")},
        {QStringLiteral("compact")},
        {QStringLiteral("due"), QStringLiteral("--section"), QStringLiteral("内科一病区")},
    };
    int restorations = 0;
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        ASSERT_NO_FATAL_FAILURE(
            Tamper({QStringLiteral("drop trigger TR_tblAuditLog_NoDelete"),
                    QStringLiteral("drop trigger TR_tblChartHistory_NoReplace")}));
        const Outcome ran = InHome(command);
        EXPECT_EQ(ran.exitCode, 0) << ran;
        EXPECT_EQ(ErrorLog().count(QStringLiteral("审计保护已恢复")), ++restorations)
            << ErrorLog().toStdString();
        ConnectionSettings settings;
        settings.file = Path(home_ + QStringLiteral("/QMDB.mdb"));
        Database db;
        ASSERT_TRUE(db.Open(settings));
        // The restored delete trigger must refuse this.
        EXPECT_FALSE(db.Exec(QStringLiteral("delete from tblAuditLog")));
        Rows rows;
        // Each restoration's audit row names both triggers, in lowercase and in this order.
        ASSERT_TRUE(db.Select(QStringLiteral("select count(*) as N from tblAuditLog where "
                                             "Operation='审计保护已恢复' and Detail like "
                                             "'%tr_tblaudit%tr_tblcharthistory%'"),
                              rows));
        EXPECT_EQ(rows.front().value(QStringLiteral("N")).toInt(), restorations);
    }
    // The restorations' own audit rows must still leave a chain that verifies.
    const Outcome verified = InHome({QStringLiteral("verify")});
    EXPECT_EQ(verified.exitCode, 0) << verified;
}

} // namespace
} // namespace kelvaro
