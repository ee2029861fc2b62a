#include "cli/Commands.h"

#include "chart/WardRound.h"
#include "cli/CommandOptions.h"
#include "cli/CommandSlot.h"
#include "cli/TabLine.h"
#include "common/ReportError.h"
#include "common/WholeOutput.h"
#include "db/HomeDatabase.h"
#include "db/Sections.h"
#include "db/SystemParameters.h"

#include <QTextStream>

namespace kelvaro
{

namespace
{

// The round asked for: a section, a chart day and one of its slots.
struct DueRequest {
    QString section;
    int startHour = 2;
    ChartSlot slot;
};

bool ParseRequest(Database& db, const QStringList& args, DueRequest& request, QString* error)
{
    std::map<QString, QString> values;
    QString problem;
    if (!ParseOptions(args, {QStringLiteral("--section")}, values, problem,
                      {QStringLiteral("--date"), QStringLiteral("--slot")}))
        return ReportError(problem, error);
    if (!OpenHomeDatabase(db, &problem))
        return ReportError(QStringLiteral("连接数据库失败：") + problem, error);
    request.section = values[QStringLiteral("--section")];
    bool known = false;
    if (!SectionNameTaken(db, request.section, known, error))
        return false;
    if (!known)
        return ReportError(QStringLiteral("没有名为 %1 的科室").arg(request.section), error);
    request.startHour = ReadSystemParameters(db).StartHour;
    bool slotGiven = false;
    return ParseChartSlot(values, request.startHour, request.slot, slotGiven, error);
}

} // namespace

int RunDueCommand(const QStringList& args)
{
    Database db;
    DueRequest request;
    DueParameters parameters;
    std::vector<RoundPatient> patients;
    QString error;
    if (!ParseRequest(db, args, request, &error) || !ReadDueParameters(db, parameters, &error) ||
        !LoadWardRound(db, request.section, request.slot.day, parameters, patients, &error,
                       request.startHour)) {
        QTextStream(stderr) << "kelvaro: due: " << error << "\n";
        return 1;
    }
    QString lines;
    for (const RoundPatient& row : patients) {
        if (!DueInSlot(row.due.times, request.startHour, request.slot.slot))
            continue;
        const bool entered =
            SlotHasTemperature(row.chart.Days(), request.slot.day, request.slot.slot);
        lines +=
            TabLine({row.patient.BedNo, row.patient.SerialNumber, row.patient.Name, row.due.reason,
                     entered ? QStringLiteral("已录") : QStringLiteral("未录")});
    }
    if (!WriteWholeOutput({}, lines.toUtf8(), &error)) {
        QTextStream(stderr) << "kelvaro: due: " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace kelvaro
