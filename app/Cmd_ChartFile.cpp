/*
 * Runs the headless export and import commands. Each parses --serial and a file option, finds the
 * patient in the home database by admission number, and hands the database, chart manager, patient
 * and path to ExportChartFile or ImportChartFile. Errors go to standard error with exit code 1;
 * success prints the given message and returns 0.
 */
#include "app/Commands.h"

#include "app/CommandPatient.h"
#include "chart/ChartFile.h"

#include <QTextStream>

#include <functional>
#include <map>

namespace kelvaro
{

namespace
{

using ChartFileAction = std::function<bool(Database&, _TemperatureData&, const QString& patientId,
                                           const QString& path, QString* error)>;

int Fail(const QString& message)
{
    QTextStream(stderr) << "kelvaro: " << message << "\n";
    return 1;
}

// "--serial SN --out FILE": every option with its value, each given once.
bool ParseOptions(const QStringList& args, const QStringList& names,
                  std::map<QString, QString>& values, QString& error)
{
    // Arguments are read as name-value pairs. An unknown or repeated name, or a name without a
    // non-empty value after it, stops parsing: "--serial 12 --serial 13" fails on the second
    // --serial.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& name = args.at(i);
        if (!names.contains(name) || values.count(name)) {
            error = QStringLiteral("unexpected argument %1").arg(name);
            return false;
        }
        if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        values[name] = args.at(i + 1);
    }
    // Every listed option is required: "--serial 12" alone gives "missing --out".
    for (const QString& name : names) {
        if (!values.count(name)) {
            error = QStringLiteral("missing %1").arg(name);
            return false;
        }
    }
    return true;
}

// The commands act as the administrator, who alone may import and export.
int RunChartFileCommand(const QStringList& args, const QString& fileOption,
                        const ChartFileAction& action, const QString& done)
{
    std::map<QString, QString> values;
    QString error;
    if (!ParseOptions(args, {QStringLiteral("--serial"), fileOption}, values, error))
        return Fail(error);
    CommandPatient target;
    if (!OpenCommandPatient(values[QStringLiteral("--serial")], target, error))
        return Fail(error);
    // The operator is set before the action runs, so import and export act under that name.
    target.chart.Operator = QStringLiteral("admin");
    if (!action(target.db, target.chart, target.patientId, values[fileOption], &error))
        return Fail(error);
    QTextStream(stdout) << done << "\n";
    return 0;
}

} // namespace

int RunExportCommand(const QStringList& args)
{
    return RunChartFileCommand(args, QStringLiteral("--out"), ExportChartFile,
                               QStringLiteral("数据导出成功!"));
}

int RunImportCommand(const QStringList& args)
{
    return RunChartFileCommand(args, QStringLiteral("--in"), ImportChartFile,
                               QStringLiteral("数据导入成功!"));
}

} // namespace kelvaro
