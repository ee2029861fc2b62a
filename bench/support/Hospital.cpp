/*
 * Fills an empty database with a hospital's history in bulk: its sections, admissions spaced
 * evenly back from a given moment, nurse accounts that share one stored password hash, and chart
 * documents. Discharged patients get an empty document; patients still in hospital get one full
 * day for each day of their stay. Most rows come from set-based inserts over a recursive number
 * series, written for each engine by Generator. Only the charts of patients in hospital are built
 * row by row in C++. Section names are formed the same way in SQL and in SectionName, which
 * RoundShares needs when it splits the patients read back by PatientsInHospital among the nurses.
 */
#include "support/Hospital.h"

#include "common/CodePage.h"
#include "db/Dialect.h"
#include "db/Indexes.h"
#include "db/PasswordColumn.h"
#include "db/PasswordHash.h"
#include "model/ChartDocument.h"
#include "support/ChartDays.h"
#include "support/Figures.h"

#include <map>

namespace kelvaro::bench
{

namespace
{

// Admissions are spread evenly over each day, with this many seconds between consecutive ones.
constexpr int kSecondsApart = 24 * 3600 / kAdmissionsPerDay;
constexpr int kNursesPerSection = 30;

// What the engines write differently in the generating statements.
class Generator
{
public:
    explicit Generator(Engine engine) : engine_(engine) {}

    // Before an insert: the rows g(n) for n from 0 to count - 1.
    static QString Numbers(int count)
    {
        // The anchor row 0 is always produced, so a count below 1 still yields one row; a count of
        // 3 gives "where n < 2" and the rows 0, 1 and 2.
        return QStringLiteral("with recursive g(n) as (select 0 union all select n + 1 from g "
                              "where n < %1) ")
            .arg(count - 1);
    }
    // Upper-case hexadecimal digits, `width` of them.
    QString Hex(const QString& value, int width) const
    {
        // Both forms pad with zeros: 255 at width 32 becomes 30 zeros followed by FF.
        if (engine_ == Engine::SQLite)
            return QStringLiteral("printf('%0") + QString::number(width) + QStringLiteral("X', ") +
                   value + u')';
        return QStringLiteral("lpad(upper(to_hex(") + value + QStringLiteral(")), ") +
               QString::number(width) + QStringLiteral(", '0')");
    }
    // The date-time `seconds` before `now`.
    QString Before(const QDateTime& now, const QString& seconds) const
    {
        // now goes into the statement as literal text, so the database counts back from that fixed
        // moment and not from its own clock.
        const QString at = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (engine_ == Engine::SQLite)
            return QStringLiteral("datetime('%1', '-' || (%2) || ' seconds')").arg(at, seconds);
        return QStringLiteral("cast('%1' as timestamp) - (%2) * interval '1 second'")
            .arg(at, seconds);
    }

private:
    Engine engine_;
};

QString SectionOf(const QString& number)
{
    // Yields the same names as SectionName(n % kHospitalSections), so the generated rows match the
    // inserted sections and the names that RoundShares looks up.
    return QStringLiteral("'病区' || (") + number + QStringLiteral(" % ") +
           QString::number(kHospitalSections) + QStringLiteral(" + 1)");
}

QString AdmissionsStatement(const Generator& generator, int admissions, const QDateTime& now)
{
    const QString admitted = generator.Before(now, QStringLiteral("ago"));
    const QString discharged = generator.Before(now, QStringLiteral("ago - stay"));
    // For row n, ago is (admissions - 1 - n) * kSecondsApart + 600 seconds, so the last admission
    // is ten minutes before now. stay is 1 to 19 days, since n * 7 % 19 runs through all 19
    // residues, shifted by -6 to +5 hours; n = 0 stays 18 hours. When ago > stay the patient was
    // discharged at admission plus stay, with status 2; otherwise the patient has status 1 and a
    // null discharge date.
    return Generator::Numbers(admissions) +
           QStringLiteral(
               "insert into tblInPatientInfo(ContentID,SerialNumber,Name,Sex,Age,AgeUnit,"
               "InHospitalSection,BedNo,InHospitalDate,OutHospitalDate,CurrentStatus) select ") +
           generator.Hex(QStringLiteral("n"), 32) +
           QStringLiteral(", cast(10000000 + n as text), '病人' || n, case when n % 2 = 0 then "
                          "'男' else '女' end, cast(20 + n % 70 as text), '岁', ") +
           SectionOf(QStringLiteral("n")) + QStringLiteral(", cast(1 + n % 60 as text), ") +
           admitted + QStringLiteral(", case when ago > stay then ") + discharged +
           QStringLiteral(
               " end, case when ago > stay then 2 else 1 end from (select n, (%1 - n) "
               "* %2 + 600 as ago, (1 + n * 7 % 19) * 86400 + (n % 12 - 6) * 3600 as stay "
               "from g) as a")
               .arg(admissions - 1)
               .arg(kSecondsApart);
}

// Every nurse has the same password, hashed once as a login stores it: the
// accounts of a hospital that has long run this version, which no start
// has to hash again.
QString NurseHash()
{
    // The hash is made on first use and kept for the process, so the slow hash runs once however
    // many nurses or hospitals are built.
    static const QString hash = [] {
        QString made;
        HashPassword(NursePassword(), made);
        return made;
    }();
    return hash;
}

QStringList GeneratingStatements(const Database& db, int admissions, const QDateTime& now)
{
    const Generator generator(db.engine());
    // The order matters: the discharged patients' empty charts are selected from tblInPatientInfo,
    // so they must follow the admissions. Nurses nurse0 onwards are spread over the sections by n
    // modulo the section count.
    return {
        Generator::Numbers(kHospitalSections) +
            QStringLiteral("insert into tblSectionInfo(SectionName) select '病区' || (n + 1) "
                           "from g"),
        AdmissionsStatement(generator, admissions, now),
        QStringLiteral("insert into tblFebriloInfo(PatientID,BodyTempData,CreateDate,Operator) "
                       "select ContentID, %1, InHospitalDate, 'nurse1' from tblInPatientInfo "
                       "where CurrentStatus=2")
            .arg(db.dialect().EmptyDocumentValue),
        Generator::Numbers(NurseCount(admissions)) +
            QStringLiteral("insert into tblUserInfo([Number],Pwd,SectionName) select 'nurse' || "
                           "n, '%1', ")
                .arg(Quoted(NurseHash())) +
            SectionOf(QStringLiteral("n")) + QStringLiteral(" from g"),
    };
}

// Each patient in hospital has the chart of the days of his stay before today.
bool AddCharts(Database& db, const QDate& today, QString* error)
{
    Rows rows;
    if (!db.Select(QStringLiteral("select ContentID,SerialNumber,InHospitalDate from "
                                  "tblInPatientInfo where CurrentStatus=1"),
                   rows, error))
        return false;
    // One insert per patient in hospital; the document is bound as a parameter, not written into
    // the statement.
    for (const Row& row : rows) {
        const QString id = row.text(QStringLiteral("ContentID"));
        const QDateTime admitted = row.dateTime(QStringLiteral("InHospitalDate"));
        // The days run from the admission date up to today, not including today, so a patient
        // admitted today gets a chart with no days.
        const TemperatureDataMap days =
            FullDays(admitted.date(), int(admitted.date().daysTo(today)));
        const QByteArray document =
            DocumentWriter(id, row.text(QStringLiteral("SerialNumber")), days);
        if (!db.Exec(QStringLiteral("insert into tblFebriloInfo(PatientID,BodyTempData,"
                                    "CreateDate,Operator) values('%1',?,%2,'nurse1')")
                         .arg(id, DateTimeLiteral(db.dialect(), admitted)),
                     {FromCodePage(document)}, error))
            return false;
    }
    return true;
}

} // namespace

bool BuildHospital(Database& db, int admissions, const QDateTime& now, QString* error)
{
    // The column change comes before the transaction; everything after it up to Commit is undone
    // together on failure.
    if (!WidenPasswordColumn(db, error) || !db.Transaction(error))
        return false;
    bool built = true;
    // Once a statement fails, && skips the rest, so error keeps the first failure's message.
    for (const QString& statement : GeneratingStatements(db, admissions, now))
        built = built && db.Exec(statement, error);
    if (!built || !AddCharts(db, now.date(), error)) {
        db.Rollback();
        return false;
    }
    // Indexes are added after the rows are loaded. The vacuum follows the commit, because
    // PostgreSQL does not run vacuum inside a transaction block.
    if (!db.Commit(error) || !AddMissingIndexes(db, error))
        return false;
    // A database in use has long been vacuumed and analysed by the server.
    return db.engine() != Engine::PostgreSQL ||
           db.Exec(QStringLiteral("vacuum analyze tblInPatientInfo, tblFebriloInfo, tblUserInfo, "
                                  "tblSectionInfo"),
                   error);
}

QString SectionName(int number)
{
    return QStringLiteral("病区%1").arg(number + 1);
}

// A fixed staff per section plus one nurse per thousand admissions: 10000 admissions give
// kHospitalSections * 30 + 10.
int NurseCount(int admissions)
{
    return kHospitalSections * kNursesPerSection + admissions / 1000;
}

QString NurseCode(int number)
{
    return QStringLiteral("nurse%1").arg(number);
}

QString NursePassword()
{
    return QStringLiteral("123456");
}

bool PatientsInHospital(Database& db, std::vector<InPatient>& patients, QString* error)
{
    Rows rows;
    if (!db.Select(QStringLiteral("select ContentID,InHospitalSection,SerialNumber from "
                                  "tblInPatientInfo where CurrentStatus=1 order by InHospitalDate"),
                   rows, error))
        return false;
    // patients is cleared only after the select succeeds, so on failure it keeps what it held.
    patients.clear();
    for (const Row& row : rows)
        patients.push_back({row.text(QStringLiteral("ContentID")),
                            row.text(QStringLiteral("InHospitalSection")),
                            row.text(QStringLiteral("SerialNumber"))});
    return true;
}

bool BuildUsualHospital(Database& db, std::vector<InPatient>& patients)
{
    QString error;
    if (BuildHospital(db, 10000, QDateTime::currentDateTime(), &error) &&
        PatientsInHospital(db, patients, &error))
        return true;
    Out() << "cannot build the hospital: " << error << Qt::endl;
    return false;
}

// Ids are grouped by section in the order given, which from PatientsInHospital is order of
// admission.
std::vector<QStringList> RoundShares(const std::vector<InPatient>& patients, int nurses)
{
    std::map<QString, QStringList> sections;
    for (const InPatient& patient : patients)
        sections[patient.section] << patient.id;
    // seats is nurses divided by the section count, rounded up. Nurse n works in section n %
    // kHospitalSections and takes that section's patient n / kHospitalSections, then every
    // seats-th one after it. With nurses = 2 * kHospitalSections, seats is 2: nurses 0 and
    // kHospitalSections share the first section, one taking patients 0, 2, 4 and the other 1, 3,
    // 5.
    const int seats = (nurses + kHospitalSections - 1) / kHospitalSections;
    std::vector<QStringList> shares(static_cast<size_t>(nurses));
    for (int n = 0; n < nurses; ++n) {
        // operator[] gives an empty list for a section that has no patients, so its nurses get
        // empty shares.
        const QStringList& section = sections[SectionName(n % kHospitalSections)];
        for (qsizetype p = n / kHospitalSections; p < section.size(); p += seats)
            shares[size_t(n)] << section.at(p);
    }
    return shares;
}

} // namespace kelvaro::bench
