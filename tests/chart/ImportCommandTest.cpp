// The headless chart commands as a shell user runs them: from another
// directory, the program home given by a relative path, reading exit status
// and messages.
#include "ChartFixture.h"
#include "support/DoctypeCharts.h"

#include "model/ChartDocument.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace kelvaro;

namespace
{

// `exitCode` stays -1 when the process does not finish within 60 seconds or does not exit
// normally. The tests can then fail on it instead of reading stale output.
struct Typed {
    int exitCode = -1;
    QString out;
    QString err;
};

class ImportCommandTest : public kelvaro::test::ChartTest
{
protected:
    // `kelvaro --home <dir> <command> --serial A100 args…` typed in the home's parent.
    Typed OnPatient(const QString& command, const QStringList& args)
    {
        // Every patient command here names the fixture patient by admission number A100.
        return Run(QStringList{command, QStringLiteral("--serial"), QStringLiteral("A100")} + args);
    }

    // `kelvaro --home <dir> args…` typed in the home's parent.
    Typed Run(const QStringList& args)
    {
        // The program runs in the home's parent and gets only the home's directory name. This
        // checks that a relative `--home` resolves against the working directory.
        QDir above(fresh.dir());
        EXPECT_TRUE(above.cdUp());
        QProcess kelvaro;
        kelvaro.setWorkingDirectory(above.path());
        kelvaro.start(QStringLiteral(KELVARO_EXECUTABLE),
                      QStringList{QStringLiteral("--home"), QDir(fresh.dir()).dirName()} + args);
        Typed typed;
        if (!kelvaro.waitForFinished(60000) || kelvaro.exitStatus() != QProcess::NormalExit)
            return typed;
        typed.exitCode = kelvaro.exitCode();
        typed.out = QString::fromUtf8(kelvaro.readAllStandardOutput());
        typed.err = QString::fromUtf8(kelvaro.readAllStandardError());
        return typed;
    }

    // The raw bytes of the patient's first chart row, compared before and after each command to
    // show that nothing was stored.
    QByteArray StoredDocument() { return ChartRows(patient).front().bytes("BodyTempData"); }

    // A stored chart of one day.
    QByteArray StoreOneDay()
    {
        // Goes through `SaveChart`, so a document is stored that later commands must leave
        // unchanged.
        auto chart = Open(fresh.db(), patient);
        EXPECT_TRUE(chart->LoadChart());
        chart->EditDays()[QStringLiteral("2015-03-07")] =
            kelvaro::test::SampleDay(QStringLiteral("2015-03-07"), {});
        EXPECT_TRUE(chart->SaveChart());
        return chart->GetDocumentText();
    }
};

TEST_P(ImportCommandTest, FileBeyondAnyStayIsRefusedWithItsReason)
{
    const QByteArray stored = StoreOneDay();
    // For each oversized file the command must exit 1, print its reason on stderr, print nothing
    // on stdout and leave the stored bytes as they were.
    for (const auto& file : kelvaro::test::OversizedChartFiles(fresh.dir(), patient)) {
        const Typed typed =
            OnPatient(QStringLiteral("import"), {QStringLiteral("--in"), file.path});
        EXPECT_EQ(typed.exitCode, 1) << file.what;
        EXPECT_TRUE(typed.err.contains(file.reason)) << typed.err.toStdString();
        EXPECT_TRUE(typed.out.isEmpty()) << file.what;
        EXPECT_EQ(StoredDocument(), stored) << file.what;
    }
}

// Refused before any entity is expanded or anything stored.
TEST_P(ImportCommandTest, FileDeclaringADocumentTypeIsRefused)
{
    const QByteArray stored = StoreOneDay();
    // Relative to the working directory that `Run` uses, like the paths a shell user would type.
    const QString path = QDir(fresh.dir()).dirName() + QStringLiteral("/doctype.QDB");
    for (const auto& [what, text] : kelvaro::test::DoctypeCharts(patient, QStringLiteral("A100"))) {
        QFile file(fresh.dir() + QStringLiteral("/doctype.QDB"));
        // `Truncate` makes each case's text fully replace the previous one in the same file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        const Typed typed = OnPatient(QStringLiteral("import"), {QStringLiteral("--in"), path});
        EXPECT_EQ(typed.exitCode, 1) << what;
        EXPECT_TRUE(typed.err.contains(QStringLiteral(
            "此文件已损坏或不是体温单数据文件（含有文档类型声明DOCTYPE），没有导入")))
            << typed.err.toStdString();
        EXPECT_TRUE(typed.out.isEmpty()) << what;
        EXPECT_EQ(StoredDocument(), stored) << what;
    }
}

// A stored chart that declares a document type is no chart to read: the FHIR
// export refuses it and the chart export writes it as it is stored.
TEST_P(ImportCommandTest, StoredChartDeclaringADocumentTypeIsNeverExpanded)
{
    const QByteArray hostile = kelvaro::test::DoctypeCharts(patient, "A100").front().text;
    StoreOneDay();
    // The hostile text replaces the stored chart directly, not through an import that would refuse
    // it.
    Store(patient, hostile);
    const QString home = QDir(fresh.dir()).dirName();
    const Typed fhir =
        OnPatient(QStringLiteral("fhir"), {QStringLiteral("--out"), home + "/x.json"});
    EXPECT_EQ(fhir.exitCode, 1);
    EXPECT_TRUE(fhir.err.contains(QStringLiteral("无法完整读取"))) << fhir.err.toStdString();
    // The refused FHIR export leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(fresh.dir() + QStringLiteral("/x.json")));

    const Typed exported =
        OnPatient(QStringLiteral("export"), {QStringLiteral("--out"), home + "/x.QDB"});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    QFile file(fresh.dir() + QStringLiteral("/x.QDB"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The export copies the stored bytes unchanged and the stored chart is unchanged too.
    EXPECT_EQ(file.readAll(), hostile);
    EXPECT_EQ(StoredDocument(), hostile);
}

// An import over a chart and a clearing, traced day by day; a deleted
// patient's history is still listed by his admission number.
TEST_P(ImportCommandTest, HistoryListsEachChangedItemAsCsv)
{
    StoreOneDay(); // not through the store: a fixture, no history
    TemperatureDataMap days;
    days[QStringLiteral("2015-03-07")] = kelvaro::test::SampleDay(QStringLiteral("2015-03-07"), {});
    // The import changes slot 3's temperature on the 7th to 39.1 and adds the 8th. The clearing
    // then removes both days, so the 7th gets an import line and a clear line for that item.
    days[QStringLiteral("2015-03-07")].YB[3] = QStringLiteral("39.1");
    days[QStringLiteral("2015-03-08")] = kelvaro::test::SampleDay(QStringLiteral("2015-03-08"), {});
    const QString home = QDir(fresh.dir()).dirName();
    QFile file(fresh.dir() + QStringLiteral("/in.QDB"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(DocumentWriter(patient, QStringLiteral("A100"), days));
    file.close();
    ASSERT_EQ(
        OnPatient(QStringLiteral("import"), {QStringLiteral("--in"), home + "/in.QDB"}).exitCode,
        0);
    auto chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
    ASSERT_TRUE(chart->ClearChart());

    const Typed oneDay = OnPatient(QStringLiteral("history"),
                                   {QStringLiteral("--date"), QStringLiteral("2015-03-07")});
    EXPECT_EQ(oneDay.exitCode, 0) << oneDay.err.toStdString();
    // Output lines end in CRLF, and the first one is the CSV header.
    QStringList lines = oneDay.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("时间,操作员,操作,日期,项目,原值,新值"));
    QStringList told; // what happened, item, before, after
    for (const QString& line : lines)
        told << line.section(u',', 2);
    EXPECT_TRUE(told.contains(QStringLiteral("导入,2015-03-07,14点 腋表,37.3,39.1")))
        << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("清除,2015-03-07,14点 腋表,39.1,（空）")));
    // `--date` limits the listing to that day, so nothing of the 8th appears.
    EXPECT_FALSE(told.join(u'\n').contains(QStringLiteral("2015-03-08")));
    // The clearing came after the import, and newest rows are listed first.
    EXPECT_LT(told.indexOf(QRegularExpression(QStringLiteral("清除.*"))),
              told.indexOf(QRegularExpression(QStringLiteral("导入.*")))); // newest first

    // With the patient's row deleted, only the history can still match A100.
    ASSERT_TRUE(fresh.db().Exec(
        QStringLiteral("delete from tblInPatientInfo where ContentID='%1'").arg(patient)));
    const Typed all =
        OnPatient(QStringLiteral("history"), {QStringLiteral("--out"), home + "/h.csv"});
    EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
    // With `--out`, the CSV goes to the file and nothing goes to stdout.
    EXPECT_TRUE(all.out.isEmpty());
    QFile csv(fresh.dir() + QStringLiteral("/h.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The file starts with the UTF-8 byte-order mark and then the same header as on screen.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF时间,操作员,操作,日期,项目,原值,新值\r\n"));
    const QString written = QString::fromUtf8(bytes);
    EXPECT_TRUE(written.contains(QStringLiteral(",导入,2015-03-08,6点 脉搏,（空）,81\r\n")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral(",清除,2015-03-08,")));
}

// Each case is a bad date format, an unknown admission number, an unwritable output path or a
// missing `--serial`. Each must give a nonzero exit, its message on stderr and nothing on stdout.
TEST_P(ImportCommandTest, HistoryRefusesWhatItCannotList)
{
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"history", "--serial", "A100", "--date", "7.3.2015"},
         "--date 须为 yyyy-MM-dd 格式的日期"},
        {{"history", "--serial", "Z999"}, "没有住院号为 Z999 的病人"},
        {{"history", "--serial", "A100", "--out", "no/such/dir/h.csv"}, "不能写入文件"},
        {{"history"}, "--serial"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Typed typed = Run(args);
        EXPECT_NE(typed.exitCode, 0);
        EXPECT_TRUE(typed.err.contains(QString::fromUtf8(says))) << typed.err.toStdString();
        EXPECT_TRUE(typed.out.isEmpty());
    }
}

// The commands work on the home's own database, the SQLite file.
INSTANTIATE_TEST_SUITE_P(Engines, ImportCommandTest, testing::Values(Engine::SQLite),
                         kelvaro::test::EngineName);

} // namespace
