/*
 * Tests the statement text rewrites and dialect literals, first as plain functions and then on
 * each engine through a fresh database. The function tests feed one table of inputs to
 * ApplyColonRule, QuoteDateLiterals and DropSquareBrackets, each of which must change only text
 * outside quotes. Other function tests show that Access literals carry doubled colons and that
 * Quoted doubles single quotes. The engine tests set KELVARO_SQL_TRACE so the database writes each
 * statement to a file. They compare that text with what was sent, and check that typed text with
 * quotes, Chinese and characters no statement carries comes back as expected.
 */
#include "Engines.h"

#include "db/Dialect.h"
#include "db/StatementText.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kelvaro;

namespace
{

// Each case carries its own rewrite function, so one loop checks all three rewrites.
struct RewriteCase {
    const char* name;
    QString (*rewrite)(const QString&);
    const char* in;
    const char* out;
};

// A doubled colon outside quotes becomes one, so three colons become two: the first pair collapses
// and the third is kept. Inside single, double or back quotes nothing changes. A doubled single
// quote '' stays inside the quoted text rather than ending it, so the colons after it are still
// quoted.
const RewriteCase rewriteCases[] = {
    {"colons outside quotes", ApplyColonRule, "#2015-03-07 08::05::09#", "#2015-03-07 08:05:09#"},
    {"colons in single quotes", ApplyColonRule, "x='a::b' and y=1::2", "x='a::b' and y=1:2"},
    {"colons in double quotes", ApplyColonRule, "\"a::b\"::c", "\"a::b\":c"},
    {"colons in back quotes", ApplyColonRule, "`a::b`::c", "`a::b`:c"},
    {"doubled quote stays inside", ApplyColonRule, "'it''s::'::", "'it''s::':"},
    {"three colons", ApplyColonRule, "a:::b", "a::b"},
    {"date delimiters", QuoteDateLiterals, "d between #2015-03-07# and #2015-03-08#",
     "d between '2015-03-07' and '2015-03-08'"},
    {"hash inside a text", QuoteDateLiterals, "n='#1' and d=#2015-03-07#",
     "n='#1' and d='2015-03-07'"},
    {"brackets", DropSquareBrackets, "select [Number] from [tblSystemConfig] where n='[x]'",
     "select Number from tblSystemConfig where n='[x]'"},
};

} // namespace

TEST(StatementText, RewritesOnlyOutsideQuotes)
{
    for (const RewriteCase& c : rewriteCases)
        EXPECT_EQ(c.rewrite(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.name;
}

TEST(StatementText, QuotedDoublesSingleQuotesOnly)
{
    EXPECT_EQ(Quoted(QStringLiteral("张三")), QStringLiteral("张三"));
    // Only single quotes are doubled, and ones already doubled are doubled again: O'Brien ''
    // becomes O''Brien ''''.
    EXPECT_EQ(Quoted(QStringLiteral("O'Brien ''")), QStringLiteral("O''Brien ''''"));
}

TEST(Dialect, AccessExampleReachesTheEngineWithSingleColons)
{
    const QDateTime when(QDate(2015, 3, 7), QTime(8, 5, 9));
    const Dialect& access = DialectFor(EngineForKind(QStringLiteral("Access")));
    // Access literals are written with doubled colons, which the colon rule turns back into single
    // ones before the engine sees them; server literals use plain colons in single quotes.
    EXPECT_EQ(DateTimeLiteral(access, when), QStringLiteral("#2015-03-07 08::05::09#"));
    // A period runs from midnight of the first day to 23:59:59 of the last day.
    EXPECT_EQ(PeriodLiteral(access, QDate(2015, 3, 7), QDate(2015, 3, 8)),
              QStringLiteral("#2015-03-07 00::00::00# and #2015-03-08 23::59::59#"));
    for (const char* kind : {"SQLServer", "PostgreSQL"}) {
        const Dialect& server = DialectFor(EngineForKind(QString::fromLatin1(kind)));
        EXPECT_EQ(DateTimeLiteral(server, when), QStringLiteral("'2015-03-07 08:05:09'"));
        // Server engines read patients from ViewInPatientInfo; Access reads tblInPatientInfo
        // directly and writes an empty document as null.
        EXPECT_EQ(server.PatientSource, QStringLiteral("ViewInPatientInfo"));
        EXPECT_EQ(server.EmptyDocumentValue, QStringLiteral("''"));
    }
    EXPECT_EQ(access.PatientSource, QStringLiteral("tblInPatientInfo"));
    EXPECT_EQ(access.EmptyDocumentValue, QStringLiteral("null"));
}

// ------------------------------------------------------------ both engines

class StatementEngineTest : public kelvaro::test::EngineTest<>
{
protected:
    QString KindOfEngine() const { return fresh.kind(); }

    // Stores `typed` as a section name and finds it again by the same text.
    void ExpectStoredAs(const QString& typed, const QString& stored)
    {
        QString error;
        ASSERT_TRUE(
            fresh.db().Exec(QStringLiteral("insert into tblSectionInfo (SectionName) values ('") +
                                Quoted(typed) + QStringLiteral("')"),
                            &error))
            << error.toStdString();
        Rows rows;
        ASSERT_TRUE(fresh.db().Select(QStringLiteral("select SectionName from tblSectionInfo "
                                                     "where SectionName='") +
                                          Quoted(typed) + u'\'',
                                      rows, &error))
            << error.toStdString();
        // Exactly one row, since the table starts empty and only this text was inserted.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].text(QStringLiteral("sectionname")), stored);
    }
};

TEST_P(StatementEngineTest, TraceShowsTheStatementAfterTheColonRule)
{
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.sql"));
    // Tracing is on only around the two statements, so the file holds just those two lines.
    qputenv("KELVARO_SQL_TRACE", trace.toLocal8Bit());
    const Dialect& dialect = fresh.db().dialect();
    const QString insert =
        QStringLiteral("insert into tblInPatientInfo (ContentID, InHospitalDate) values ('A', ") +
        DateTimeLiteral(dialect, QDateTime(QDate(2015, 3, 7), QTime(8, 5, 9))) + u')';
    const QString select = QStringLiteral("select InHospitalDate from tblInPatientInfo where "
                                          "InHospitalDate between ") +
                           PeriodLiteral(dialect, QDate(2015, 3, 7), QDate(2015, 3, 7));
    Rows rows;
    QString error;
    const bool ok = fresh.db().Exec(insert, &error) && fresh.db().Select(select, rows, &error);
    // Unset before the asserts, because a failing ASSERT returns at once and would leave tracing
    // on for later tests.
    qunsetenv("KELVARO_SQL_TRACE");
    ASSERT_TRUE(ok) << error.toStdString();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].dateTime(QStringLiteral("InHospitalDate")),
              QDateTime(QDate(2015, 3, 7), QTime(8, 5, 9)));
    EXPECT_EQ(rows[0].text(QStringLiteral("InHospitalDate")),
              QStringLiteral("2015-03-07 08:05:09"));

    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // On SQLite the Access dialect's # literals are expected. On either engine the traced text has
    // single colons, so the trace is written after the colon rule.
    const bool access = fresh.db().engine() == Engine::SQLite;
    const QString literal =
        access ? QStringLiteral("#2015-03-07 08:05:09#") : QStringLiteral("'2015-03-07 08:05:09'");
    const QString period = access
                               ? QStringLiteral("#2015-03-07 00:00:00# and #2015-03-07 23:59:59#")
                               : QStringLiteral("'2015-03-07 00:00:00' and '2015-03-07 23:59:59'");
    EXPECT_EQ(lines, QStringList({QStringLiteral("insert into tblInPatientInfo (ContentID, "
                                                 "InHospitalDate) values ('A', ") +
                                      literal + u')',
                                  QStringLiteral("select InHospitalDate from tblInPatientInfo "
                                                 "where InHospitalDate between ") +
                                      period}));
}

TEST_P(StatementEngineTest, TypedQuoteAndChineseTextComeBackAsTyped)
{
    // Each part aims at one rewrite: the quote for Quoted, 1::2 for the colon rule, #3# for date
    // quoting and [4] for bracket removal. None of them may change text inside quotes.
    const QString typed = QStringLiteral("王'喆 \"病区\" 1::2 #3# [4] \\n 😀");
    ExpectStoredAs(typed, typed);
}

TEST_P(StatementEngineTest, TextComparesWithoutLetterCase)
{
    QString error;
    Rows rows;
    ASSERT_TRUE(fresh.db().Exec(QStringLiteral("insert into tblUserInfo ([Number], Pwd, "
                                               "SectionName) values ('nurse', 'AB', '')"),
                                &error))
        << error.toStdString();
    // 'nurse' is stored and 'NURSE' is looked up, so the match needs comparison without letter
    // case on every engine.
    ASSERT_TRUE(fresh.db().Select(
        QStringLiteral("select [Number] from tblUserInfo where [Number]='NURSE'"), rows, &error));
    EXPECT_EQ(rows.size(), 1u);
}

TEST_P(StatementEngineTest, FailedStatementReportsTheEnginesError)
{
    QString error;
    Rows rows;
    EXPECT_FALSE(fresh.db().Select(QStringLiteral("select * from tblNoSuchTable"), rows, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("tblNoSuchTable"), Qt::CaseInsensitive))
        << error.toStdString();
    // The same connection still runs a query after the failure, so an error leaves it usable.
    EXPECT_TRUE(fresh.db().Select(QStringLiteral("select * from tblDBVersion"), rows, &error))
        << error.toStdString();
}

// NUL and the like cut a statement short; typed into a field they are left out.
TEST_P(StatementEngineTest, UncarriableTypedCharactersAreLeftOut)
{
    // NUL, the other control characters except tab and newline, U+FFFF and a lone surrogate are
    // dropped. Tab, newline and the emoji's surrogate pair stay.
    const QString typed =
        QStringLiteral("内\u0000科'\u0001\t\uFFFF") + QChar(0xD800) + QStringLiteral("\n😀\u001F");
    const QString kept = QStringLiteral("内科'\t\n😀");
    // Quoted drops those characters as well as doubling the quote.
    EXPECT_EQ(Quoted(typed), QStringLiteral("内科''\t\n😀"));
    ExpectStoredAs(typed, kept);
}

// A text handed over apart from the statement is stored as typed, left out
// what no statement carries, and the trace shows it written in.
TEST_P(StatementEngineTest, ValuesApartFromTheStatementAreStoredAsTyped)
{
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.sql"));
    const QString typed = QStringLiteral("王'喆 ? 1::2 #3# [4] 😀\u0001");
    qputenv("KELVARO_SQL_TRACE", trace.toLocal8Bit());
    QString error;
    const bool stored = fresh.db().Exec(
        QStringLiteral("insert into tblSectionInfo (SectionName) values (?)"), {typed}, &error);
    qunsetenv("KELVARO_SQL_TRACE");
    ASSERT_TRUE(stored) << error.toStdString();
    Rows rows;
    ASSERT_TRUE(fresh.db().Select(QStringLiteral("select SectionName from tblSectionInfo"), rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(QStringLiteral("SectionName")), typed.chopped(1));

    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The trace shows the value written into the statement as Quoted writes it, not the ?
    // placeholder.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(),
              QStringLiteral("insert into tblSectionInfo (SectionName) values ('") + Quoted(typed) +
                  QStringLiteral("')"));
}

INSTANTIATE_TEST_SUITE_P(Engines, StatementEngineTest, kelvaro::test::AllEngines(),
                         kelvaro::test::EngineName);
