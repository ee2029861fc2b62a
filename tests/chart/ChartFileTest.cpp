/*
 * Exercises chart-file export and import on each database engine. An export, import and second
 * export must give identical bytes, and a chart with no stored days exports the empty document. An
 * import stops reading at the first zero byte. Foreign, broken, oversized or missing files are
 * refused, and stored row, in-memory days and document text stay as they were. Each test opens its
 * own chart on the patient registered as A100 and compares files with what DocumentWriter or
 * EmptyDocument produce.
 */
#include "ChartFixture.h"

#include "chart/ChartFile.h"
#include "chart/ChartRow.h"
#include "model/ChartDocument.h"

#include <QFile>

using namespace kelvaro;
using kelvaro::test::ChartTest;
using kelvaro::test::SampleDay;

namespace
{

using ChartFileTest = ChartTest;

// A failed open is recorded with the path, and the caller then gets an empty array and goes on.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A fatal assertion here returns only from this helper, so the calling test continues after a
// failed open.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST_P(ChartFileTest, ExportImportExportGivesTheSameFile)
{
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    // Memo text with an apostrophe, non-ASCII characters and two log entries tests quoting and
    // encoding through both directions; the second day has empty text.
    chart->EditDays()[QStringLiteral("2015-03-07")] =
        SampleDay(QStringLiteral("2015-03-07"), QStringLiteral("不升 O'Brien 喆"), 2);
    chart->EditDays()[QStringLiteral("2015-03-08")] = SampleDay(QStringLiteral("2015-03-08"), {});
    ASSERT_TRUE(chart->SaveChart());
    // The saved days are copied to compare the chart after the round trip.
    const TemperatureDataMap days = chart->Days();

    const QString first = fresh.dir() + QStringLiteral("/first.QDB");
    const QString second = fresh.dir() + QStringLiteral("/second.QDB");
    EXPECT_TRUE(ExportChartFile(fresh.db(), *chart, first));
    QString error;
    EXPECT_TRUE(ImportChartFile(fresh.db(), *chart, first, &error)) << error.toStdString();
    EXPECT_TRUE(ExportChartFile(fresh.db(), *chart, second));
    // The second export must equal the first byte for byte. The first must equal DocumentWriter's
    // output for the saved days, so the import changed nothing.
    EXPECT_EQ(ReadFile(second), ReadFile(first));
    EXPECT_EQ(ReadFile(first), DocumentWriter(patient, QStringLiteral("A100"), days));
    EXPECT_EQ(chart->Days(), days);
}

TEST_P(ChartFileTest, ExportWithoutChartRowWritesTheEmptyDocument)
{
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    const QString path = fresh.dir() + QStringLiteral("/empty.QDB");
    ASSERT_TRUE(ExportChartFile(fresh.db(), *chart, path));
    EXPECT_EQ(ReadFile(path), EmptyDocument(patient, QStringLiteral("A100")));
    // Exactly one row is expected, so loading and exporting together never add a duplicate.
    EXPECT_EQ(ChartRows(patient).size(), 1u);
}

TEST_P(ChartFileTest, ImportReadsUpToTheFirstZeroByte)
{
    auto chart = Open(fresh.db(), patient);
    TemperatureDataMap days;
    days[QStringLiteral("2015-03-07")] = SampleDay(QStringLiteral("2015-03-07"), {});
    // Written by another program: its own layout, then zero bytes and rubbish.
    QByteArray file = DocumentWriter(patient, QStringLiteral("A100"), days);
    // Swapping newline-tab for CRLF and two spaces gives another layout with the same content. The
    // three zero bytes and the text after them must be ignored.
    file.replace("\n\t", "\r\n  ");
    const QString path = fresh.dir() + QStringLiteral("/padded.QDB");
    WriteFile(path, file + QByteArray(3, '\0') + "rubbish");

    ASSERT_TRUE(ImportChartFile(fresh.db(), *chart, path));
    auto stored = Open(fresh.db(), patient);
    ASSERT_TRUE(stored->LoadChart());
    EXPECT_EQ(stored->Days(), days);
    // The stored document is rewritten in DocumentWriter's layout, not kept as the imported bytes.
    EXPECT_EQ(stored->GetDocumentText(), DocumentWriter(patient, QStringLiteral("A100"), days));
}

TEST_P(ChartFileTest, ForeignOrBrokenFileChangesNothing)
{
    // A second patient, B200, supplies a well-formed chart that belongs to someone else.
    const QString other = Register(QStringLiteral("B200"));
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    chart->EditDays()[QStringLiteral("2015-03-07")] = SampleDay(QStringLiteral("2015-03-07"), {});
    ASSERT_TRUE(chart->SaveChart());
    const QByteArray stored = chart->GetDocumentText();
    const TemperatureDataMap days = chart->Days();

    TemperatureDataMap foreignDays;
    foreignDays[QStringLiteral("2015-04-01")] = SampleDay(QStringLiteral("2015-04-01"), {});
    const QString otherAdmission =
        QStringLiteral(
            "此文件不是该病人本次住院（住院号 %1）的体温单数据，没有导入，原有数据未改变!")
            .arg(chart->SerialNumber);
    const QString damaged = QStringLiteral("此文件已损坏或不是体温单数据文件（");
    // All test files are built from this document for the patient's own admission number.
    const QByteArray own = DocumentWriter(patient, chart->SerialNumber, foreignDays);
    QByteArray repeatedDay = own;
    const qsizetype dayAt = own.indexOf("<Group");
    // Copies the first Group element, from "<Group" through "</Group>" (the +8 is that tag's
    // length), and inserts it just before itself, so one date occurs twice.
    repeatedDay.insert(dayAt, own.mid(dayAt, own.indexOf("</Group>") + 8 - dayAt));
    const struct {
        const char* what;
        QByteArray file;
        QString says; // the whole message, or its start for the parser's own words
    } files[] = {
        {"another patient", DocumentWriter(other, QStringLiteral("B200"), foreignDays),
         otherAdmission},
        {"another admission", DocumentWriter(patient, QStringLiteral("A099"), foreignDays),
         otherAdmission},
        {"cut short", "<Root", damaged + QStringLiteral("第1行：")},
        {"truncated", own.left(own.size() / 2), damaged + QStringLiteral("第")},
        {"junk", QByteArray("\x01\x02\xff\xfe junk"), damaged + QStringLiteral("第1行：")},
        {"empty", QByteArray(), damaged + QStringLiteral("文件是空的）")},
        {"other XML", "<html><body/></html>",
         damaged + QStringLiteral("没有体温单数据的根元素Root），没有导入，原有数据未改变!")},
        {"a day twice", repeatedDay,
         damaged + QStringLiteral("体温单数据的内容无法读取），没有导入，原有数据未改变!")},
    };
    const QString path = fresh.dir() + QStringLiteral("/foreign.QDB");
    // Each file overwrites the same path in turn; after every refused import, the row, days and
    // document text must still be the saved ones.
    for (const auto& [what, file, says] : files) {
        SCOPED_TRACE(what);
        WriteFile(path, file);
        QString message;
        EXPECT_FALSE(ImportChartFile(fresh.db(), *chart, path, &message));
        EXPECT_TRUE(message.startsWith(says)) << message.toStdString();
        EXPECT_EQ(ChartRows(patient).front().bytes(QStringLiteral("BodyTempData")), stored);
        EXPECT_EQ(chart->Days(), days);
        EXPECT_EQ(chart->GetDocumentText(), stored);
    }
    // A path that does not exist must be refused as well.
    EXPECT_FALSE(ImportChartFile(fresh.db(), *chart, path + QStringLiteral("x")));
}

// Refused before anything is stored, and before such a file is read whole
// into a chart. A chart file of exactly 64 MiB is still read.
TEST_P(ChartFileTest, FileBeyondAnyStayIsRefusedAndChangesNothing)
{
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    chart->EditDays()[QStringLiteral("2015-03-07")] = SampleDay(QStringLiteral("2015-03-07"), {});
    ASSERT_TRUE(chart->SaveChart());
    const QByteArray stored = chart->GetDocumentText();
    const TemperatureDataMap days = chart->Days();

    // Every oversized file must be refused with its own reason and the not-imported wording,
    // changing nothing.
    for (const auto& file : kelvaro::test::OversizedChartFiles(fresh.dir(), patient)) {
        QString message;
        EXPECT_FALSE(ImportChartFile(fresh.db(), *chart, file.path, &message)) << file.what;
        EXPECT_TRUE(message.contains(file.reason)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("没有导入"))) << message.toStdString();
        EXPECT_EQ(ChartRows(patient).front().bytes(QStringLiteral("BodyTempData")), stored)
            << file.what;
        EXPECT_EQ(chart->Days(), days) << file.what;
        EXPECT_EQ(chart->GetDocumentText(), stored) << file.what;
    }

    const QString limit = fresh.dir() + QStringLiteral("/limit.QDB");
    ASSERT_TRUE(ExportChartFile(fresh.db(), *chart, limit));
    // Resizing pads the real export with zero bytes to exactly 64 MiB, one byte under the refused
    // size. The import must still succeed, and the padding is ignored as in
    // ImportReadsUpToTheFirstZeroByte.
    ASSERT_TRUE(QFile::resize(limit, 64 * 1024 * 1024));
    QString error;
    EXPECT_TRUE(ImportChartFile(fresh.db(), *chart, limit, &error)) << error.toStdString();
    EXPECT_EQ(chart->Days(), days);
}

TEST_P(ChartFileTest, ImportRepairsAChartThatCannotBeRead)
{
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    const QString path = fresh.dir() + QStringLiteral("/repair.QDB");
    ASSERT_TRUE(ExportChartFile(fresh.db(), *chart, path));
    // Unreadable text overwrites the row, so LoadChart fails. Importing the earlier export must
    // then yield a chart that loads and saves again.
    Store(patient, "broken");

    EXPECT_FALSE(chart->LoadChart());
    ASSERT_TRUE(ImportChartFile(fresh.db(), *chart, path));
    EXPECT_TRUE(chart->LoadChart());
    EXPECT_TRUE(chart->SaveChart());
}

INSTANTIATE_TEST_SUITE_P(Engines, ChartFileTest, kelvaro::test::AllEngines(),
                         kelvaro::test::EngineName);

} // namespace
