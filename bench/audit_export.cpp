// The `audit` command over a long access audit: a local home whose audit
// holds a hospital's years of entries, written whole to a CSV file by the
// command as a user runs it. Prints its time per million entries and its
// peak memory, which should stay the same (under 100 MiB) however long the
// log is.
//
//   audit_export [--rows N]
//
// --rows: the entries in the log (default 1,000,000).
#include "common/ProgramHome.h"
#include "db/InitDb.h"
#include "support/ChildProgram.h"
#include "support/Figures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kelvaro;

namespace
{

// Entries of many users, workstations and patients over a year, made by the
// engine in one statement.
bool MakeHome(int rows)
{
    InitDbOptions options;
    options.databaseKind = QStringLiteral("Access");
    options.hospitalName = QStringLiteral("测试医院");
    Database db;
    QString error;
    const QString fill =
        QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
            "insert into tblAuditLog (LogTime,Operator,Workstation,Operation,PatientID,"
            "SerialNumber,Detail) select datetime('now', '-' || (i / 3) || ' seconds'), "
            "'nurse' || (i % 300), 'WS-' || (i % 120), '打开体温单', "
            "'{6F9619FF-8B86-D011-B42D-00C04FC9' || (i % 2000) || '}', 2024000 + i % 2000, "
            "'第' || (i % 52) || '周, 科室 内科' || (i % 50) from n")
            .arg(rows);
    if (InitDatabase(options, db, &error) && db.Exec(fill, &error))
        return true;
    bench::Out() << "the home was not made: " << error << "\n";
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = bench::OptionValue(app.arguments(), QStringLiteral("--rows"), 1000000);
    QTemporaryDir home;
    if (!EnterProgramHome(home.path()) || !MakeHome(rows))
        return 1;
    const QString csv = home.filePath(QStringLiteral("audit.csv"));
    const bench::ChildRun run = bench::RunChild(
        QByteArray(KELVARO_EXECUTABLE), {QStringLiteral("--home"), home.path(),
                                         QStringLiteral("audit"), QStringLiteral("--out"), csv});
    bench::Out() << QStringLiteral("audit entries: %1, CSV %2 MiB%3\n")
                        .arg(rows)
                        .arg(QFileInfo(csv).size() / 1048576.0, 0, 'f', 1)
                        .arg(run.ok ? QString() : QStringLiteral(" (FAILED)"));
    bench::Figure(QStringLiteral("audit export per million entries"),
                  run.seconds * 1000.0 * 1e6 / rows, " ms");
    bench::Figure(QStringLiteral("audit export peak"), run.peakMiB, " MiB");
    return run.ok ? 0 : 1;
}
