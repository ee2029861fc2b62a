/*
 * Builds two hospital databases of different sizes, times a ward workstation's reads on each, and
 * prints the large database's median times with their ratio to the small one's. ReportHospital
 * builds the small site and then the large one, and stops at the first failure. Each of the 15
 * rounds then reads the small site and then the large one, and appends that round's WardReads to
 * the site's reads. Print reduces those per-round records to medians, choosing each timing through
 * a pointer to a WardReads member.
 */
#include "support/HospitalFigures.h"

#include "support/BenchDatabase.h"
#include "support/Figures.h"
#include "support/Hospital.h"
#include "support/WardReads.h"

#include <QElapsedTimer>

#include <memory>

namespace kelvaro::bench
{

namespace
{

// The number of read rounds on each database; the figure printed is the median of these 15 rounds.
constexpr int kRounds = 15;

// One hospital database, who logs in and whose chart she opens, and what
// each round of reads took.
struct Site {
    // Only the engine is known here; the caller must set admissions before calling Build.
    explicit Site(Engine engine) : bench(engine) {}
    BenchDatabase bench;
    int admissions = 0;
    QString nurse;
    QString patientId; // the patient in hospital longest: the longest chart
    std::vector<WardReads> reads;
};

bool Build(Site& site, const QString& name, const QDateTime& now)
{
    const QString engine = QLatin1String(EngineName(site.bench.engine()));
    QElapsedTimer timer;
    timer.start();
    QString error;
    // Filled by PatientsInHospital. An empty list also fails the build, because there would be no
    // chart to open.
    std::vector<InPatient> patients;
    // Measured on a new connection, with the settings the program's have.
    const bool built = site.bench.Create(name, BenchDatabase::Indexes::Later) &&
                       BuildHospital(site.bench.db, site.admissions, now, &error) &&
                       site.bench.db.Open(site.bench.settings(), &error) &&
                       PatientsInHospital(site.bench.db, patients, &error) && !patients.empty();
    // Any failing step stops the report before any reads are made on either site.
    if (!built) {
        Out() << engine << " hospital of " << site.admissions << " admissions not built: " << error
              << Qt::endl;
        return false;
    }
    // The nurse with the highest index that NurseCount gives for this many admissions.
    site.nurse = NurseCode(NurseCount(site.admissions) - 1);
    site.patientId = patients.front().id;
    // The elapsed time covers creating, building, reopening and listing the in-hospital patients.
    Out() << engine << " hospital of " << site.admissions
          << " admissions built: " << timer.elapsed() / 1000.0 << " s, " << patients.size()
          << " in hospital" << Qt::endl;
    return true;
}

bool ReadRound(Site& site, const QDateTime& now)
{
    WardReads reads;
    // A failed round appends nothing, and ReportHospital gives up on both sites.
    if (!ReadAsWard(site.bench.db, now, site.nurse, site.patientId, reads)) {
        Out() << "the reads failed or found nothing on " << site.admissions << " admissions"
              << Qt::endl;
        return false;
    }
    site.reads.push_back(reads);
    return true;
}

// The member pointer picks one timing out of every round; for example, &WardReads::tree collects
// each round's tree time before the median is taken.
double MedianOf(const Site& site, double WardReads::*figure)
{
    std::vector<double> values;
    for (const WardReads& reads : site.reads)
        values.push_back(reads.*figure);
    return Median(values);
}

void Print(const QString& engine, const Site& large, const Site& small)
{
    // The row counts come only from the last round of each site.
    const WardReads& shown = large.reads.back();
    Out() << engine << " rows shown: patient list " << shown.listed << ", patient tree "
          << shown.treePatients << " (small database: " << small.reads.back().listed << ", "
          << small.reads.back().treePatients << ")" << Qt::endl;
    const std::pair<const char*, double WardReads::*> figures[] = {
        {"patient list", &WardReads::list},
        {"patient tree", &WardReads::tree},
        {"login", &WardReads::login},
        {"open chart", &WardReads::openChart},
    };
    for (const auto& [name, figure] : figures) {
        const QString title = engine + u' ' + QLatin1String(name);
        // The ratio divides the large median by the small one; for example, 120 ms against 40 ms
        // prints 3.
        Figure(title, MedianOf(large, figure), " ms");
        Figure(title + QStringLiteral(" large / small"),
               MedianOf(large, figure) / MedianOf(small, figure));
    }
}

} // namespace

bool ReportHospital(Engine engine, const HospitalSizes& sizes)
{
    const QDateTime now = QDateTime::currentDateTime();
    Site small(engine), large(engine);
    small.admissions = sizes.small;
    large.admissions = sizes.admissions;
    // Because of short-circuiting, the large site is never built when the small one fails.
    if (!Build(small, QStringLiteral("hospital_small"), now) ||
        !Build(large, QStringLiteral("hospital_large"), now))
        return false;
    for (int round = 0; round < kRounds; ++round) {
        // Reading small then large in the same round exposes both to the same moment's load on the
        // machine.
        if (!ReadRound(small, now) || !ReadRound(large, now))
            return false;
    }
    Print(QLatin1String(EngineName(engine)), large, small);
    return true;
}

} // namespace kelvaro::bench
