// The headless chart commands as a shell user runs them: from another
// directory, the program home given by a relative path, reading exit status
// and messages.
#include "ChartFixture.h"
#include "support/DoctypeCharts.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace kelvaro;

namespace
{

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
        QDir above(fresh.dir());
        EXPECT_TRUE(above.cdUp());
        QProcess kelvaro;
        kelvaro.setWorkingDirectory(above.path());
        kelvaro.start(QStringLiteral(KELVARO_EXECUTABLE),
                      QStringList{QStringLiteral("--home"), QDir(fresh.dir()).dirName(), command,
                                  QStringLiteral("--serial"), QStringLiteral("A100")} +
                          args);
        Typed typed;
        if (!kelvaro.waitForFinished(60000) || kelvaro.exitStatus() != QProcess::NormalExit)
            return typed;
        typed.exitCode = kelvaro.exitCode();
        typed.out = QString::fromUtf8(kelvaro.readAllStandardOutput());
        typed.err = QString::fromUtf8(kelvaro.readAllStandardError());
        return typed;
    }

    QByteArray StoredDocument() { return ChartRows(patient).front().bytes("BodyTempData"); }

    // A stored chart of one day.
    QByteArray StoreOneDay()
    {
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
    const QString path = QDir(fresh.dir()).dirName() + QStringLiteral("/doctype.QDB");
    for (const auto& [what, text] : kelvaro::test::DoctypeCharts(patient, QStringLiteral("A100"))) {
        QFile file(fresh.dir() + QStringLiteral("/doctype.QDB"));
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
    Store(patient, hostile);
    const QString home = QDir(fresh.dir()).dirName();
    const Typed fhir =
        OnPatient(QStringLiteral("fhir"), {QStringLiteral("--out"), home + "/x.json"});
    EXPECT_EQ(fhir.exitCode, 1);
    EXPECT_TRUE(fhir.err.contains(QStringLiteral("无法完整读取"))) << fhir.err.toStdString();
    EXPECT_FALSE(QFile::exists(fresh.dir() + QStringLiteral("/x.json")));

    const Typed exported =
        OnPatient(QStringLiteral("export"), {QStringLiteral("--out"), home + "/x.QDB"});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    QFile file(fresh.dir() + QStringLiteral("/x.QDB"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), hostile);
    EXPECT_EQ(StoredDocument(), hostile);
}

// The commands work on the home's own database, the SQLite file.
INSTANTIATE_TEST_SUITE_P(Engines, ImportCommandTest, testing::Values(Engine::SQLite),
                         kelvaro::test::EngineName);

} // namespace
