/*
 * Lists the patients of one section who are due for a reading in one chart slot, and tells whether
 * a temperature is already entered there. ParseRequest reads the options, opens the home database,
 * checks that the section exists and reads the start hour. ParseSlot then settles the day and
 * slot, which depend on that hour. RunDueCommand reads the due parameters and loads the ward round
 * for the day. It writes one tab-separated line for each patient due in the slot. Any failure goes
 * to stderr with exit status 1.
 */
#include "cli/Commands.h"

#include "chart/WardRound.h"
#include "cli/CommandOptions.h"
#include "common/ReportError.h"
#include "db/HomeDatabase.h"
#include "db/Sections.h"
#include "db/SystemParameters.h"
#include "model/EntryValues.h"

#include <QRegularExpression>
#include <QTextStream>

namespace kelvaro
{

namespace
{

// The round asked for: a section, a chart day and one of its slots.
struct DueRequest {
    QString section;
    // Replaced by the system's start hour in ParseRequest before ParseSlot reads it, so the
    // default only matters if that order changes.
    int startHour = 2;
    ChartSlot slot;
};

bool ParseSlot(const std::map<QString, QString>& values, DueRequest& request, QString* error)
{
    const int startHour = request.startHour;
    // The slot holding the current time is the starting point. --date and --slot each override
    // only their own part, so giving --date alone keeps the current slot number on the chosen day.
    request.slot = SlotHolding(startHour, QDateTime::currentDateTime());
    if (const auto date = values.find(QStringLiteral("--date")); date != values.end()) {
        request.slot.day = QDate::fromString(date->second, QStringLiteral("yyyy-MM-dd"));
        if (!request.slot.day.isValid())
            return ReportError(
                QStringLiteral("--date 须为 yyyy-MM-dd 格式的日期，而不是 %1").arg(date->second),
                error);
    }
    if (const auto hour = values.find(QStringLiteral("--slot")); hour != values.end()) {
        bool number = false;
        // Both checks are needed: the text must be an integer, and that hour must fall on a slot
        // for this start hour. Otherwise the error lists every slot caption, so the user sees the
        // valid hours.
        const std::optional<int> slot = SlotOfHour(startHour, hour->second.toInt(&number));
        if (!number || !slot) {
            QStringList hours;
            for (int i = 0; i < SlotCount; ++i)
                hours << SlotCaption(startHour, i);
            return ReportError(QStringLiteral("--slot %1 不是体温单的时间点（%2）")
                                   .arg(hour->second, hours.join(QStringLiteral(", "))),
                               error);
        }
        request.slot.slot = *slot;
    }
    return true;
}

bool ParseRequest(Database& db, const QStringList& args, DueRequest& request, QString* error)
{
    std::map<QString, QString> values;
    QString problem;
    // --section must be given; --date and --slot are accepted as well.
    if (!ParseOptions(args, {QStringLiteral("--section")}, values, problem,
                      {QStringLiteral("--date"), QStringLiteral("--slot")}))
        return ReportError(problem, error);
    // The database opens only after the options parse, and it stays open in db for
    // ReadDueParameters and LoadWardRound in RunDueCommand.
    if (!OpenHomeDatabase(db, &problem))
        return ReportError(QStringLiteral("连接数据库失败：") + problem, error);
    request.section = values[QStringLiteral("--section")];
    bool known = false;
    // A false return means the lookup itself failed and error is already set; known reports
    // whether the name exists.
    if (!SectionNameTaken(db, request.section, known, error))
        return false;
    if (!known)
        return ReportError(QStringLiteral("没有名为 %1 的科室").arg(request.section), error);
    // Read before ParseSlot, because slot hours and captions depend on the start hour.
    request.startHour = ReadSystemParameters(db).StartHour;
    return ParseSlot(values, request, error);
}

// Fields separated by tabs; a tab or line break typed into a field would
// split it, so it reads as a blank.
QString Line(QStringList fields)
{
    // For example, "a\tb" becomes "a b", so the output keeps exactly five columns per line.
    for (QString& field : fields)
        field.replace(QRegularExpression(QStringLiteral("[\\t\\r\\n]")), QStringLiteral(" "));
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace

int RunDueCommand(const QStringList& args)
{
    Database db;
    DueRequest request;
    DueParameters parameters;
    std::vector<RoundPatient> patients;
    QString error;
    // Order matters: ParseRequest opens db, which the two later calls read from; the first failure
    // stops the chain with error set.
    if (!ParseRequest(db, args, request, &error) || !ReadDueParameters(db, parameters, &error) ||
        !LoadWardRound(db, request.section, request.slot.day, parameters, patients, &error)) {
        QTextStream(stderr) << "kelvaro: due: " << error << "\n";
        return 1;
    }
    QTextStream out(stdout);
    for (const RoundPatient& row : patients) {
        // Patients on the round who are not due in the chosen slot are left out entirely.
        if (!DueInSlot(row.due.times, request.startHour, request.slot.slot))
            continue;
        const bool entered =
            SlotHasTemperature(row.chart.Days(), request.slot.day, request.slot.slot);
        out << Line({row.patient.BedNo, row.patient.SerialNumber, row.patient.Name, row.due.reason,
                     entered ? QStringLiteral("已录") : QStringLiteral("未录")});
    }
    return 0;
}

} // namespace kelvaro
