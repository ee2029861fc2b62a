/*
 * Tests how CsvField quotes a field and keeps a leading formula sign as text, how CsvDocument lays
 * out rows, and that WriteWholeOutput writes a file whole or leaves nothing.
 */
#include "common/CsvText.h"
#include "common/WholeOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvaro
{
namespace
{

TEST(CsvText, QuotesOnlyFieldsThatNeedItAndKeepsFormulasText)
{
    // Fields with a comma, semicolon, space, quote, CR or LF are quoted, with inner quotes
    // doubled. A leading "=", "+", "-" or "@" gets an apostrophe unless the field is a plain
    // number like "-3" or "+1.5". A formula that also needs quoting is prefixed first and then
    // quoted. "a=b" is left alone because only the first character counts.
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"", ""},
        {"登录", "登录"},
        {"a b;c", "\"a b;c\""}, // for a spreadsheet whose list separator is ";"
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\ronly", "\"cr\ronly\""},
        {"\"", "\"\"\"\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1+cmd|' /C calc'!A0", "'+1+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-3", "-3"},
        {"+1.5", "+1.5"},
        {"a=b", "a=b"},
    };
    for (const auto& [text, field] : cases)
        EXPECT_EQ(CsvField(QString::fromUtf8(text)), QString::fromUtf8(field)) << text;
}

TEST(CsvText, ADocumentIsUtf8WithAMarkAndCrLfLines)
{
    const QByteArray document =
        CsvDocument({{QStringLiteral("时间"), QStringLiteral("详情")},
                     {QStringLiteral("2024-01-02 08:00:00"), QStringLiteral("a,\"b\"")}});
    // The document starts with the UTF-8 byte order mark, and every row, the last one included,
    // ends in CR LF.
    EXPECT_EQ(document, QByteArray("\xEF\xBB\xBF") + QStringLiteral("时间,详情\r\n").toUtf8() +
                            "2024-01-02 08:00:00,\"a,\"\"b\"\"\"\r\n");
}

TEST(CsvText, AFileIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    QString error;
    ASSERT_TRUE(WriteWholeOutput(path, "x\r\n", &error)) << error.toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("x\r\n"));

    const QString nowhere = dir.filePath(QStringLiteral("missing/b.csv"));
    // Writing into a missing directory fails and names the path, and afterwards "a.csv" is still
    // the only file in the directory.
    EXPECT_FALSE(WriteWholeOutput(nowhere, "x\r\n", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing/b.csv"))) << error.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList{QStringLiteral("a.csv")});
}

} // namespace
} // namespace kelvaro
