/*
 * Prints early-warning scores for a patient's chart on one day. It scores either the one slot
 * asked for or every slot holding observations. ParseRequest opens the chart, reads the due
 * parameters and start hour, takes the MEWS thresholds, and settles the day, slot and method.
 * RunScoreCommand finds the day in the chart and writes one tab-separated line for each chosen
 * slot. A line gives the total, level, missing items and points.
 */
#include "cli/Commands.h"

#include "chart/WarningScore.h"
#include "cli/CommandOptions.h"
#include "cli/CommandPatient.h"
#include "cli/CommandSlot.h"
#include "cli/TabLine.h"
#include "common/ReportError.h"
#include "db/SystemParameters.h"
#include "model/EntryValues.h"

#include <QTextStream>

namespace kelvaro
{

namespace
{

// What to score: a day of the chart, one slot or every slot holding values,
// by a method.
struct ScoreRequest {
    ChartSlot slot;
    bool oneSlot = false;
    // Replaced by the system start hour before the slot is parsed.
    int startHour = 2;
    WarningMethod method = WarningMethod::MEWS;
    // Taken from the ward's due parameters in ParseRequest.
    MewsThresholds thresholds;
};

bool ParseMethod(const std::map<QString, QString>& values, const DueParameters& parameters,
                 ScoreRequest& request, QString* error)
{
    const auto given = values.find(QStringLiteral("--method"));
    // Without --method the ward's setting is used; a ward set to no scoring needs --method.
    if (given == values.end()) {
        request.method = WardWarningMethod(parameters);
        return request.method != WarningMethod::None ||
               ReportError(QStringLiteral("预警评分方法设为不使用，请用 --method MEWS 或 "
                                          "--method NEWS2 指定评分方法"),
                           error);
    }
    const std::optional<WarningMethod> method = WarningMethodOf(given->second);
    // A name that maps to None is rejected like an unknown one.
    if (!method || *method == WarningMethod::None)
        return ReportError(
            QStringLiteral("--method 应为 MEWS 或 NEWS2，而不是 %1").arg(given->second), error);
    request.method = *method;
    return true;
}

bool ParseRequest(const QStringList& args, CommandPatient& target, ScoreRequest& request,
                  QString* error)
{
    std::map<QString, QString> values;
    QString problem;
    if (!ParseOptions(
            args, {QStringLiteral("--serial")}, values, problem,
            {QStringLiteral("--date"), QStringLiteral("--slot"), QStringLiteral("--method")}))
        return ReportError(problem, error);
    if (!OpenCommandChart(values[QStringLiteral("--serial")], target, error))
        return false;
    DueParameters parameters;
    if (!ReadDueParameters(target.db, parameters, error))
        return false;
    // The start hour and thresholds are read before ParseChartSlot, which is given the start hour.
    request.startHour = ReadSystemParameters(target.db).StartHour;
    request.thresholds = WardMewsThresholds(parameters);
    // ParseChartSlot fills the slot and oneSlot before the method is parsed.
    return ParseChartSlot(values, request.startHour, request.slot, request.oneSlot, error) &&
           ParseMethod(values, parameters, request, error);
}

QString ScoreLine(const QString& date, const QString& hour, const EarlyWarningScore& score)
{
    // The total is shown only when the score is complete, otherwise "-"; the missing items are
    // still listed.
    return TabLine({date, hour, WarningMethodName(score.method),
                    score.Complete() ? QString::number(*score.total) : QStringLiteral("-"),
                    score.LevelName(), score.missing.join(QStringLiteral("、")),
                    score.PointsText()});
}

} // namespace

int RunScoreCommand(const QStringList& args)
{
    CommandPatient target;
    ScoreRequest request;
    QString error;
    if (!ParseRequest(args, target, request, &error)) {
        QTextStream(stderr) << "kelvaro: score: " << error << "\n";
        return 1;
    }
    const QString date = request.slot.day.toString(QStringLiteral("yyyy-MM-dd"));
    const auto found = target.chart.Days().find(date);
    // A day absent from the chart is scored as an empty day. Without --slot, no slot of it holds
    // observations, so nothing is printed.
    const TemperatureData day =
        found != target.chart.Days().end() ? found->second : TemperatureData();
    QTextStream out(stdout);
    for (int slot = 0; slot < SlotCount; ++slot) {
        const bool asked =
            request.oneSlot ? slot == request.slot.slot : SlotHoldsObservations(day, slot);
        if (asked)
            out << ScoreLine(
                date, SlotCaption(request.startHour, slot),
                ScoreSlot(day, slot, request.startHour, request.method, request.thresholds));
    }
    return 0;
}

} // namespace kelvaro
