// Loading a long chart in a large database: builds a database of many patients
// with two-week charts plus one patient with a 365-day chart, and prints how
// long the header and chart load and a day-level save of that patient take,
// against the same load in a database of 100 patients. SQLite always;
// PostgreSQL too when the KELVARO_TEST_PG_* variables name a server.
//
// The times are also given as ratios to a floor measured in the same run, so
// that they can be compared on a busy machine: libxml2 alone building its tree
// of the same stored bytes, with the reader's options; a save against a load;
// PostgreSQL against SQLite.
//
// Then a hospital's ten years (support/Hospital.h) against its first weeks:
// what a workstation reads when a nurse starts it and opens a chart
// (support/WardReads.h), on both databases in turn.
//
//   chart_load [--patients N] [--admissions N] [--small N]
//              (defaults 100000, 730000 and 10000)
#include "chart/DaySave.h"
#include "chart/PatientBaseInfo.h"
#include "chart/_temperaturedata.h"
#include "common/CodePage.h"
#include "common/ContentId.h"
#include "common/ProgramHome.h"
#include "db/Dialect.h"
#include "model/ChartDocument.h"
#include "support/BenchDatabase.h"
#include "support/ChartDays.h"
#include "support/Figures.h"
#include "support/HospitalFigures.h"
#include "support/ServerSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <libxml/parser.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace kelvaro;
using namespace kelvaro::bench;

namespace
{

const QDate admission(2015, 1, 1);

TemperatureDataMap Days(int count)
{
    return FullDays(admission, count);
}

// The two-week chart of every other patient, written once: only the root
// line differs from patient to patient.
class TwoWeekChart
{
public:
    TwoWeekChart()
    {
        const QByteArray whole = DocumentWriter(QStringLiteral("P"), QStringLiteral("S"), Days(14));
        days_ = whole.mid(RootEnd(EmptyDocument(QStringLiteral("P"), QStringLiteral("S"))));
    }
    QByteArray For(const QString& patientId, const QString& serialNumber) const
    {
        const QByteArray empty = EmptyDocument(patientId, serialNumber);
        return empty.left(RootEnd(empty)) + days_;
    }

private:
    static qsizetype RootEnd(const QByteArray& emptyDocument)
    {
        return emptyDocument.lastIndexOf('\n');
    }
    QByteArray days_;
};

bool Run(Database& db, const QString& sql)
{
    QString error;
    if (db.Exec(sql, &error))
        return true;
    Out() << "failed: " << error << Qt::endl;
    return false;
}

bool AddPatient(Database& db, const QString& id, const QString& serial, const QByteArray& document)
{
    const QString admitted = DateTimeLiteral(
        db.dialect(), QDateTime(admission, QTime(8, 0)).addSecs(serial.toInt() % 997));
    return Run(db, QStringLiteral("insert into tblInPatientInfo(ContentID,SerialNumber,Name,Sex,"
                                  "Age,AgeUnit,InHospitalSection,BedNo,InHospitalDate,"
                                  "CurrentStatus) values('%1','%2','病人%2','男','50','岁',"
                                  "'内科','%3',%4,1)")
                       .arg(id, serial, QString::number(serial.toInt() % 60), admitted)) &&
           Run(db, QStringLiteral("insert into tblFebriloInfo(PatientID,BodyTempData,CreateDate,"
                                  "Operator) values('%1','%2',%3,'nurse1')")
                       .arg(id, Quoted(FromCodePage(document)), admitted));
}

// `count` patients with two-week charts, in transactions of a thousand.
bool AddPatients(Database& db, int count)
{
    const TwoWeekChart chart;
    for (int first = 0; first < count; first += 1000) {
        if (!db.Transaction())
            return false;
        for (int i = first; i < std::min(count, first + 1000); ++i) {
            const QString id = NewContentID();
            const QString serial = QString::number(100000 + i);
            if (!AddPatient(db, id, serial, chart.For(id, serial)))
                return false;
        }
        if (!db.Commit())
            return false;
    }
    return true;
}

QString AddLongChart(Database& db)
{
    const QString id = NewContentID();
    const QString serial = QStringLiteral("900000");
    if (!AddPatient(db, id, serial, DocumentWriter(id, serial, Days(365))))
        return QString();
    return id;
}

// libxml2 alone: its document tree of the stored bytes, parsed with the
// options and the code page converter of the chart reader.
xmlDoc* ParseTree(const QByteArray& stored)
{
    constexpr int options =
        XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    return xmlReadMemory(stored.constData(), int(stored.size()), nullptr, nullptr, options);
}

struct Figures {
    double load = 0, parse = 0, save = 0;
    bool ok = false;
};

// Opens the chart the way the chart view does: header, then chart. Loads
// and libxml2's parses of what was loaded take turns in rounds, so that both
// meet the same moments of a busy machine; each keeps to its own kind within
// a round, so that neither pays for the other's freed memory. The tree's
// freeing is not counted.
Figures Measure(Database& db, const QString& patientId)
{
    _TemperatureData chart(&db);
    chart.Operator = QStringLiteral("nurse1");
    UseCodePageForXml();
    Figures figures;
    figures.ok = true;
    std::vector<double> loads, parses, saves;
    for (int round = 0; round < 3; ++round) {
        for (int run = 0; run < 7; ++run) {
            loads.push_back(Ms([&] {
                chart.ResetPatient();
                chart.ClearDays(); // a chart opened anew is read, not kept
                chart.PatientID = patientId;
                figures.ok &= ReadPatientBaseInfo(db, chart) && chart.LoadChart() &&
                              chart.Days().size() == 365;
            }));
        }
        const QByteArray stored = chart.GetDocumentText();
        for (int run = 0; run < 7; ++run) {
            xmlDoc* tree = nullptr;
            parses.push_back(Ms([&] { tree = ParseTree(stored); }));
            figures.ok &= tree != nullptr;
            xmlFreeDoc(tree);
        }
    }
    for (int day = 0; day < 11; ++day) {
        saves.push_back(Ms([&] {
            figures.ok &=
                SaveDay(db, chart, FullDay(admission.addDays(day * 7)), QStringLiteral("nurse2"))
                    .stored;
        }));
    }
    figures.load = Median(loads);
    figures.parse = Median(parses);
    figures.save = Median(saves);
    return figures;
}

std::optional<Figures> MeasureIn(Engine engine, const QString& name, int patients)
{
    BenchDatabase bench(engine);
    if (!bench.Create(name))
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    if (!AddPatients(bench.db, patients))
        return std::nullopt;
    const QString patientId = AddLongChart(bench.db);
    if (patientId.isEmpty())
        return std::nullopt;
    Out() << EngineName(engine) << " " << patients
          << " patients built: " << timer.elapsed() / 1000.0 << " s" << Qt::endl;
    const Figures figures = Measure(bench.db, patientId);
    if (!figures.ok) {
        Out() << EngineName(engine) << ": the 365-day chart did not load or save completely"
              << Qt::endl;
        return std::nullopt;
    }
    return figures;
}

// The figures of the large database, and its 365-day load against the small
// one's. The floor is the same for every engine: it is given with SQLite's.
std::optional<Figures> Report(Engine engine, int patients)
{
    const std::optional<Figures> small = MeasureIn(engine, QStringLiteral("small"), 100);
    const std::optional<Figures> large = MeasureIn(engine, QStringLiteral("large"), patients);
    if (!small || !large)
        return std::nullopt;
    const QString name = QLatin1String(EngineName(engine));
    Figure(name + QStringLiteral(" 365-day load"), large->load, " ms");
    if (engine == Engine::SQLite) {
        Figure(QStringLiteral("libxml2 parse"), large->parse, " ms");
        Figure(name + QStringLiteral(" 365-day load / libxml2 parse"), large->load / large->parse);
    }
    Figure(name + QStringLiteral(" day save"), large->save, " ms");
    Figure(name + QStringLiteral(" day save / load"), large->save / large->load);
    Figure(name + QStringLiteral(" 365-day load among 100 patients"), small->load, " ms");
    Figure(name + QStringLiteral(" large / small"), large->load / small->load);
    return large;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    EnterProgramHome(home.path()); // the error log of failed operations
    const QStringList args = app.arguments();
    const int patients = OptionValue(args, QStringLiteral("--patients"), 100000);
    HospitalSizes sizes;
    sizes.admissions = OptionValue(args, QStringLiteral("--admissions"), sizes.admissions);
    sizes.small = OptionValue(args, QStringLiteral("--small"), sizes.small);
    const std::optional<Figures> sqlite = Report(Engine::SQLite, patients);
    bool ok = sqlite && ReportHospital(Engine::SQLite, sizes);
    ConnectionSettings server;
    if (!ServerSettings(server)) {
        Out() << "PostgreSQL: skipped (KELVARO_TEST_PG_HOST is not set)" << Qt::endl;
        return ok ? 0 : 1;
    }
    const std::optional<Figures> postgres = Report(Engine::PostgreSQL, patients);
    if (sqlite && postgres)
        Figure(QStringLiteral("PostgreSQL 365-day load / SQLite 365-day load"),
               postgres->load / sqlite->load);
    ok = ok && postgres && ReportHospital(Engine::PostgreSQL, sizes);
    return ok ? 0 : 1;
}
