/*
 * Writes the sealed copy of one admission into a folder. The options name the admission and the
 * folder, and the chart is opened through the home database. The copy is then written and recorded
 * in that database's audit before success is printed, and any failure exits with 1.
 */
#include "cli/Commands.h"

#include "cli/CommandAudit.h"
#include "cli/CommandOptions.h"
#include "cli/CommandPatient.h"
#include "cli/SealedCopy.h"
#include "common/ProgramHome.h"
#include "db/AuditLog.h"
#include "model/ChartTitle.h"

#include <QDir>
#include <QTextStream>

namespace kelvaro
{

// "--serial SN --out DIR": the sealed copy of the admission in a new folder.
int RunSealCommand(const QStringList& args)
{
    std::map<QString, QString> values;
    QString error;
    if (!ParseOptions(args, {QStringLiteral("--serial"), QStringLiteral("--out")}, values, error))
        return CommandFailed(error);
    const QString dir = values[QStringLiteral("--out")];
    CommandPatient target;
    // The title is set on the target before the chart is opened and the copy is written from it.
    target.chart.Title = ScrambledChartTitle(InstalledHospitalName());
    if (!OpenCommandChart(values[QStringLiteral("--serial")], target, &error) ||
        !WriteSealedCopy(target, dir, &error))
        return CommandFailed(error);
    const QString where = QDir(dir).absolutePath();
    // Reached only once the copy exists, so an audit failure still exits 1 but names the folder
    // that was written.
    if (!AppendAudit(target.db,
                     {CommandLineUser(), audit::ChartSealed, QStringLiteral("目录 ") + where,
                      target.patientId, target.chart.SerialNumber},
                     &error))
        return CommandFailed(
            QStringLiteral("封存副本已写入 %1，但不能记入审计日志：%2").arg(where, error));
    QTextStream(stdout) << QStringLiteral("封存成功：") << QDir::toNativeSeparators(dir) << "\n";
    return 0;
}

} // namespace kelvaro
