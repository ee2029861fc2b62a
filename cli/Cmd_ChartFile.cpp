/*
 * Runs the export and import commands. Both open the chart of the patient with the given admission
 * number and pass it, with the file path, to ExportChartFile or ImportChartFile. They print a done
 * message, or the error when a step fails.
 */
#include "cli/Commands.h"

#include "chart/ChartFile.h"
#include "cli/CommandOptions.h"
#include "cli/CommandPatient.h"

#include <QTextStream>

#include <functional>

namespace kelvaro
{

namespace
{

using ChartFileAction =
    std::function<bool(Database&, _TemperatureData&, const QString& path, QString* error)>;

int Fail(const QString& message)
{
    QTextStream(stderr) << "kelvaro: " << message << "\n";
    return 1;
}

// The commands act as the administrator, who alone may import and export.
int RunChartFileCommand(const QStringList& args, const QString& fileOption,
                        const ChartFileAction& action, const QString& done)
{
    std::map<QString, QString> values;
    QString error;
    // Both --serial and the file option are required; the file option is --out for export and --in
    // for import.
    if (!ParseOptions(args, {QStringLiteral("--serial"), fileOption}, values, error))
        return Fail(error);
    CommandPatient target;
    // The action runs only on a chart that opened.
    if (!OpenCommandChart(values[QStringLiteral("--serial")], target, &error) ||
        !action(target.db, target.chart, values[fileOption], &error))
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
