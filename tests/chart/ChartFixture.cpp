/*
 * Implements the chart test fixtures. SetUp makes a schema-only database for the engine parameter,
 * enters its directory as program home and registers one patient. OpenChartTest then opens and
 * loads that patient's chart as nurse1. Helpers insert patients, read and overwrite the
 * tblFebriloInfo row, collect error-log lines, build sample days and write the oversized files
 * import must refuse. SQL is built by string substitution, with Quoted applied to text values.
 */
#include "ChartFixture.h"

#include "chart/PatientBaseInfo.h"
#include "common/CodePage.h"
#include "common/ContentId.h"
#include "common/ProgramHome.h"
#include "db/Dialect.h"
#include "model/ChartDocument.h"
#include "model/TemperatureData.h"

#include <QDir>

namespace kelvaro::test
{

void ChartTest::SetUp()
{
    // The macro may skip the test instead of failing it, which is why OpenChartTest checks
    // IsSkipped.
    KELVARO_FRESH_DATABASE_OR_SKIP(fresh, GetParam(), FreshDatabase::Contents::Schema);
    ASSERT_TRUE(EnterProgramHome(fresh.dir()));
    patient = Register(QStringLiteral("A100"));
}

void OpenChartTest::SetUp()
{
    ChartTest::SetUp();
    // A skipped or failed base SetUp leaves no patient to open, so nothing more is done.
    if (IsSkipped() || HasFatalFailure())
        return;
    chart = Open(fresh.db(), patient);
    ASSERT_TRUE(chart->LoadChart());
}

ChartStoreResult OpenChartTest::Save(const QString& date, const QString& memo, ChartChangeKind kind,
                                     const QString& nurse)
{
    // The day carries no log entries, so its log holds only what SaveDay adds, stamped with the
    // current time.
    return SaveDay(fresh.db(), *chart, SampleDay(date, memo, 0), nurse,
                   QDateTime::currentDateTime(), kind);
}

QString ChartTest::Register(const QString& serialNumber, const QString& name)
{
    // Each call gets a new ContentID, so several patients can be registered. The admission time is
    // fixed at 2015-03-07 08:05:09 and written in the engine's dialect, with status 1.
    const QString id = NewContentID();
    const Dialect& dialect = fresh.db().dialect();
    const QString insert =
        QStringLiteral("insert into tblInPatientInfo(ContentID,SerialNumber,Name,Sex,Age,AgeUnit,"
                       "InHospitalSection,BedNo,InHospitalDate,CurrentStatus) values('%1','%2',"
                       "'%3','男','45','岁','内科','12',%4,1)")
            .arg(id, Quoted(serialNumber), Quoted(name),
                 DateTimeLiteral(dialect, QDateTime(QDate(2015, 3, 7), QTime(8, 5, 9))));
    QString error;
    EXPECT_TRUE(fresh.db().Exec(insert, &error)) << error.toStdString();
    return id;
}

std::unique_ptr<_TemperatureData> ChartTest::Open(Database& db, const QString& patientId)
{
    // Operator is set before the header is read. A failed ReadPatientBaseInfo is recorded, but the
    // manager is still returned.
    auto chart = std::make_unique<_TemperatureData>(&db);
    chart->Operator = QStringLiteral("nurse1");
    chart->PatientID = patientId;
    EXPECT_TRUE(ReadPatientBaseInfo(db, *chart));
    return chart;
}

Rows ChartTest::ChartRows(const QString& patientId)
{
    Rows rows;
    // Selects only the columns the tests compare.
    EXPECT_TRUE(fresh.db().Select(
        QStringLiteral("select BodyTempData,CreateDate,Operator from tblFebriloInfo "
                       "where PatientID='%1'")
            .arg(patientId),
        rows));
    return rows;
}

void ChartTest::Store(const QString& patientId, const QByteArray& document)
{
    // The bytes are turned into text through the code page and quoted before being written to
    // BodyTempData.
    ASSERT_TRUE(fresh.db().Exec(
        QStringLiteral("update tblFebriloInfo set BodyTempData='%1' where PatientID='%2'")
            .arg(Quoted(FromCodePage(document)), patientId)));
}

QStringList ChartTest::LogLines() const
{
    QStringList lines;
    const QDir log(fresh.dir() + QStringLiteral("/Log"));
    // Reads files in name order and skips any that cannot be opened; lines are split on CRLF, with
    // empty ones dropped.
    for (const QString& name : log.entryList(QDir::Files, QDir::Name)) {
        QFile file(log.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            lines += FromCodePage(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    return lines;
}

TemperatureData SampleDay(const QString& date, const QString& text, int logEntries)
{
    TemperatureData day;
    day.Date = date;
    // Every slot gets values that differ by slot number: slot 3, for example, gives "37.3" and
    // "83". Only slot 0 has an event.
    for (int slot = 0; slot < SlotCount; ++slot) {
        day.YB[slot] = QStringLiteral("37.%1").arg(slot);
        day.MB[slot] = QStringLiteral("8%1").arg(slot);
        day.Event[slot] = slot == 0 ? QStringLiteral("入院") : QString();
        day.EventTime[slot] = QStringLiteral("08:05");
        day.Memo[slot] = text;
        day.HXJ[slot] = QStringLiteral("FALSE");
    }
    day.XY1 = QStringLiteral("120/80");
    day.GMYW = text;
    // The first entry has type "1" and later ones "2", with the seconds equal to the index, so
    // timestamps stay well formed for fewer than 10 entries.
    for (int i = 0; i < logEntries; ++i)
        day.OperationLog.push_back({i == 0 ? QStringLiteral("1") : QStringLiteral("2"),
                                    QStringLiteral("2015-03-07 08:05:0%1").arg(i),
                                    QStringLiteral("nurse1")});
    return day;
}

namespace
{

QString WriteChartFile(const QString& path, const QByteArray& text, qint64 size)
{
    QFile file(path);
    // Resizing after the write pads with zero bytes up to size; when size equals the text length,
    // nothing is added.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
                file.resize(size))
        << path.toStdString();
    return path;
}

} // namespace

std::vector<OversizedChartFile> OversizedChartFiles(const QString& dir, const QString& patientId)
{
    const QByteArray empty = EmptyDocument(patientId, QStringLiteral("A100"));
    // The Group lines are spliced in before the document's last newline, so they fall inside the
    // root element.
    const qsizetype rootEnd = empty.lastIndexOf('\n');
    QByteArray days = empty.left(rootEnd);
    // 36601 dates starting at 1900-01-01, one more than the 36600-day limit the refusal names.
    for (int i = 0; i < 36601; ++i) {
        days += "\n\t<Group Date=\"" +
                QDate(1900, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd")).toLatin1() +
                "\" />";
    }
    days += empty.mid(rootEnd);
    TemperatureDataMap oneDay;
    oneDay[QStringLiteral("2015-03-07")] = SampleDay(QStringLiteral("2015-03-07"), {});
    // A one-day chart padded to 64 MiB plus one byte, so only its size is over the limit.
    const QByteArray padded = DocumentWriter(patientId, QStringLiteral("A100"), oneDay);
    return {
        {"36,601 days", WriteChartFile(dir + QStringLiteral("/days.QDB"), days, days.size()),
         QStringLiteral("多于 36600 天")},
        {"64 MiB and one byte",
         WriteChartFile(dir + QStringLiteral("/padded.QDB"), padded, 64 * 1024 * 1024 + 1),
         QStringLiteral("大于 64 MiB")},
    };
}

} // namespace kelvaro::test
