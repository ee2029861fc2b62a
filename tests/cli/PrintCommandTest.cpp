// The print command as a shell user runs it, on the test's CUPS PDF printer.
#include "render/PrintSpool.h"
#include "support/ShellFixture.h"

namespace kelvaro
{
namespace
{

using test::Outcome;
using test::PrintSpool;

// The demo ward; its first patient's chart spans some weeks.
class PrintCommand : public test::ShellTest
{
protected:
    // Every test starts from a demo home, whose patient 20240101 has a chart of several weeks.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(InitHome({QStringLiteral("--demo")})); }

    Outcome Print(const QStringList& args)
    {
        // Every call prints the chart of serial 20240101; the tests add only the page choice and
        // the printer.
        return Type(QStringList{QStringLiteral("--home"), QStringLiteral("h"),
                                QStringLiteral("print"), QStringLiteral("--serial"),
                                QStringLiteral("20240101")} +
                    args);
    }

    // The weeks a dry run names.
    QStringList DryRun(const char* pages)
    {
        // A dry run prints one week number per line; SkipEmptyParts drops the empty piece after
        // the last newline.
        const Outcome o = Print({QString::fromLatin1(pages), QStringLiteral("--dry-run")});
        EXPECT_EQ(o.exitCode, 0) << o;
        return o.out.split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST_F(PrintCommand, DryRunsNameTheWeeksAndWrongLinesAreRefused)
{
    const QStringList all = DryRun("--all");
    // At least two weeks are needed so that printing week 1 still leaves something for --continue.
    ASSERT_GE(all.size(), 2);
    // Weeks are numbered from 1 with no gaps: all[0] is "1", all[1] is "2", and so on.
    for (qsizetype i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], QString::number(i + 1));
    EXPECT_EQ(DryRun("--continue"), all); // nothing printed yet

    // Refused lines: more than one page choice, week 0, a week past the chart's end, no page
    // choice at all, and --printer with no value after it.
    const struct {
        QStringList args;
        const char* message;
    } wrong[] = {
        {{"--week", "1", "--all"}, "--week N、--all 或 --continue 之一"},
        {{"--week", "0"}, "--week 须为1或更大的周数"},
        {{"--week", "99"}, "没有第99周"},
        {{}, "须给出 --serial SN 以及"},
        {{"--all", "--printer"}, "--printer 缺少取值"},
    };
    for (const auto& c : wrong) {
        const Outcome o = Print(c.args);
        EXPECT_EQ(o.exitCode, 1) << o;
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o;
    }
}

// Without a printer the command says what the window says.
TEST_F(PrintCommand, NoPrinterGivesTheWindowsMessage)
{
    // qputenv changes this test process, and the child inherits it, so the old value is saved;
    // isNull tells an unset variable apart from an empty one when restoring.
    const QByteArray saved = qgetenv("CUPS_SERVER");
    // A socket path that does not exist leaves the command with no printer to find.
    qputenv("CUPS_SERVER", Path(QStringLiteral("no-cups.sock")).toLocal8Bit());
    const Outcome o = Print({QStringLiteral("--week"), QStringLiteral("1")});
    if (saved.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", saved);
    EXPECT_EQ(o.exitCode, 1) << o;
    EXPECT_TRUE(o.err.contains(QStringLiteral("没有找到打印机，不能打印!"))) << o;
}

// 续打 after a page: the rest in one job, then nothing left.
TEST_F(PrintCommand, ContinuedPrintingOnTheTestPrinter)
{
    // Needs the test's CUPS PDF printer; without it the test is skipped, not failed.
    if (!PrintSpool::Configured())
        GTEST_SKIP() << "no test printer";
    const QString printer = PrintSpool::Printer();
    const int weeks = int(DryRun("--all").size());
    // Clearing the spool first means Jobs sees only the two jobs this test sends.
    PrintSpool::Clear();
    const Outcome first = Print({"--week", "1", "--printer", printer});
    ASSERT_EQ(first.exitCode, 0) << first;
    // After week 1 is printed, --continue lists the remaining weeks.
    EXPECT_EQ(DryRun("--continue").size(), weeks - 1);
    const Outcome rest = Print({"--continue", "--printer", printer});
    ASSERT_EQ(rest.exitCode, 0) << rest;
    EXPECT_TRUE(DryRun("--continue").isEmpty());

    const QStringList jobs = PrintSpool::Jobs();
    // The continued run is a single job of weeks - 1 pages, coming after the 1-page job.
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(PrintSpool::Pages(jobs[0]), 1);
    EXPECT_EQ(PrintSpool::Pages(jobs[1]), weeks - 1);

    const Outcome unknown = Print({"--all", "--printer", "NoSuchPrinter"});
    EXPECT_EQ(unknown.exitCode, 1) << unknown;
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("没有名为 NoSuchPrinter 的打印机"))) << unknown;

    // The audit log must record the print, with the week and the printer.
    const Outcome audit = Type({"--home", "h", "audit", "--serial", "20240101"});
    EXPECT_TRUE(audit.out.contains(QStringLiteral("打印体温单"))) << audit;
    EXPECT_TRUE(audit.out.contains(QStringLiteral("第1周，打印机 ") + printer)) << audit;
}

// A ward's week as one PDF: a page for each patient in hospital.
TEST_F(PrintCommand, AWardsWeekAsOnePdf)
{
    // Renders the ward's current week; each patient in hospital gets a page, so the demo ward
    // gives at least 2.
    const Outcome ward = Type({"--home", "h", "render", "--section", "内科一病区", "--week-of",
                               QDate::currentDate().toString(Qt::ISODate), "--out", "ward.pdf"});
    ASSERT_EQ(ward.exitCode, 0) << ward;
    EXPECT_TRUE(ward.out.contains(QStringLiteral("位病人"))) << ward;
    EXPECT_GE(PrintSpool::Pages(Path(QStringLiteral("ward.pdf"))), 2);

    const struct {
        QStringList args;
        const char* message;
    } wrong[] = {
        {{"--section", "没有的科室", "--week-of", "2015-03-01", "--out", "x.pdf"},
         "没有名为 没有的科室 的科室"},
        {{"--section", "内科一病区", "--week-of", "2015-13-01", "--out", "x.pdf"},
         "--week-of 须为 yyyy-MM-dd 格式的日期"},
    };
    for (const auto& c : wrong) {
        const Outcome o = Type(QStringList{"--home", "h", "render"} + c.args);
        EXPECT_EQ(o.exitCode, 1) << o;
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o;
        // A refused render must not create the output file.
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x.pdf"))));
    }
    const Outcome audit = Type({"--home", "h", "audit"});
    EXPECT_TRUE(audit.out.contains(QStringLiteral("科室：内科一病区，"))) << audit;
}

} // namespace
} // namespace kelvaro
