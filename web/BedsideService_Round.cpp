/*
 * Builds the read-only answers of the bedside round: which slot a request names, the ward's
 * patient list for that slot, and one patient's slot for the entry page. Round and Patient both
 * read StartHour, resolve the slot with RequestedSlot and pick the section with RoundSection.
 * Patient then finds the patient with FindPatient, restricted to that section, and opens the chart
 * through WardService. PatientSlotJson is also used by Save for its success answer, so both
 * answers have the same shape, including the "seen" mark the page returns with its save.
 */
#include "web/BedsideService.h"

#include "chart/WarningScore.h"

#include "chart/DaySave.h"
#include "chart/WardRound.h"
#include "db/Sections.h"
#include "db/SystemParameters.h"
#include "model/EarlyWarning.h"
#include "model/EntryValues.h"
#include "ward/WardService.h"
#include "web/BedsideFields.h"

#include <QJsonArray>

namespace kelvaro
{

// The slot a request names ("date" yyyy-MM-dd, "slot" 0 to 5), else the slot
// of now; false for one that is no slot.
bool RequestedSlot(const WebRequest& request, int startHour, const QDateTime& now, ChartSlot& slot)
{
    // Starting from the slot that holds now means a missing date or slot keeps now's: a request
    // with only a date gets that date and the current slot number.
    slot = SlotHolding(startHour, now);
    const QString date = request.query.value(QStringLiteral("date"));
    const QString number = request.query.value(QStringLiteral("slot"));
    // A malformed date gives an invalid QDate, which the final check rejects instead of falling
    // back to today.
    if (!date.isEmpty())
        slot.day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!number.isEmpty()) {
        bool ok = false;
        // Text such as "abc" fails here; "-1" parses but fails the range check below.
        slot.slot = number.toInt(&ok);
        if (!ok)
            return false;
    }
    return slot.day.isValid() && slot.slot >= 0 && slot.slot < SlotCount;
}

QJsonObject MarkJson(const DayMark& mark)
{
    // These four keys are the ones MarkOfJson reads back in the save; the page returns this object
    // unchanged as "seen".
    return {{QStringLiteral("entries"), qint64(mark.entries)},
            {QStringLiteral("type"), mark.last.Type},
            {QStringLiteral("date"), mark.last.Date},
            {QStringLiteral("operator"), mark.last.Operator}};
}

namespace
{

// The slot's early warning score by the ward's method: the brief text, and
// the level of a complete one (-1 for an incomplete score).
QJsonObject ScoreJson(const DueParameters& parameters, const TemperatureDataMap& days,
                      const QDate& day, int slot, int startHour)
{
    // Days are keyed by their ISO date text, so the key is built the same way.
    const auto stored = days.find(day.toString(Qt::ISODate));
    // A slot with no observations gets an empty brief and level -1 and no "summary" key, the same
    // level as an incomplete score.
    if (stored == days.end() || !SlotHoldsObservations(stored->second, slot))
        return {{QStringLiteral("brief"), QString()}, {QStringLiteral("level"), -1}};
    const EarlyWarningScore score = WardScore(parameters, stored->second, slot, startHour);
    return {{QStringLiteral("brief"), score.Brief()},
            {QStringLiteral("summary"), score.Summary()},
            {QStringLiteral("level"), score.Complete() ? int(score.level) : -1}};
}

// One caption per slot, in slot order, so a caption's index is its slot number.
QJsonArray SlotCaptions(int startHour)
{
    QJsonArray slots;
    for (int slot = 0; slot < SlotCount; ++slot)
        slots.append(SlotCaption(startHour, slot));
    return slots;
}

} // namespace

// The section the caller's round shows: a nurse's own; the administrator's
// choice ("section"), else the first.
QString BedsideService::RoundSection(Database& db, const WebRequest& request, const Caller& caller,
                                     QStringList& sections, QString& error)
{
    // A nurse's section comes from the session; any "section" in the query is ignored, and
    // `sections` stays empty.
    if (!caller.administrator)
        return caller.section;
    // On a read failure `error` is set and an empty section returned, so callers must test `error`
    // first.
    if (!ReadSectionNames(db, sections, &error))
        return {};
    const QString chosen = request.query.value(QStringLiteral("section"));
    // An unknown or missing choice falls back to the first section; with no sections at all the
    // result is empty.
    if (sections.contains(chosen))
        return chosen;
    return sections.isEmpty() ? QString() : sections.front();
}

WebResponse BedsideService::Round(Database& db, const WebRequest& request, const Caller& caller)
{
    // StartHour is read on every request and moves the slot boundaries that RequestedSlot and
    // SlotCaption use.
    const int startHour = ReadSystemParameters(db).StartHour;
    ChartSlot slot;
    if (!RequestedSlot(request, startHour, clock_(), slot))
        return ErrorAnswer(400, QStringLiteral("日期或时间点不正确"));
    QString error;
    QStringList sections;
    const QString section = RoundSection(db, request, caller, sections, error);
    DueParameters parameters;
    std::vector<RoundPatient> patients;
    // `error` is tested first because an empty section can mean a failed read as well as no
    // sections.
    if (!error.isEmpty() || !ReadDueParameters(db, parameters, &error) ||
        !LoadWardRound(db, section, slot.day, parameters, patients, &error))
        return ErrorAnswer(503, error);
    QJsonArray rows;
    QString next;
    for (const RoundPatient& p : patients) {
        const bool due = DueInSlot(p.due.times, startHour, slot.slot);
        const bool recorded = SlotHasTemperature(p.chart.Days(), slot.day, slot.slot);
        // "next" is the first patient, in the order LoadWardRound gives, who is due in this slot
        // and has no temperature yet; it stays empty when every due patient is recorded.
        if (due && !recorded && next.isEmpty())
            next = p.patient.SerialNumber;
        rows.append(
            QJsonObject{{QStringLiteral("bed"), p.patient.BedNo},
                        {QStringLiteral("name"), p.patient.Name},
                        {QStringLiteral("serial"), p.patient.SerialNumber},
                        {QStringLiteral("times"), p.due.times},
                        {QStringLiteral("reason"), p.due.reason},
                        {QStringLiteral("due"), due},
                        {QStringLiteral("recorded"), recorded},
                        {QStringLiteral("score"),
                         ScoreJson(parameters, p.chart.Days(), slot.day, slot.slot, startHour)}});
    }
    return JsonAnswer(200, {{QStringLiteral("section"), section},
                            {QStringLiteral("sections"), QJsonArray::fromStringList(sections)},
                            {QStringLiteral("date"), slot.day.toString(Qt::ISODate)},
                            {QStringLiteral("slot"), slot.slot},
                            {QStringLiteral("slots"), SlotCaptions(startHour)},
                            {QStringLiteral("patients"), rows},
                            {QStringLiteral("next"), next}});
}

// The patient of "serial" in hospital in the caller's round section.
bool BedsideService::FindPatient(Database& db, const WebRequest& request, const Caller& caller,
                                 const QString& serial, WardPatient& found, QString& error)
{
    QStringList sections;
    const QString section = RoundSection(db, request, caller, sections, error);
    std::vector<WardPatient> patients;
    if (!error.isEmpty() || !ReadPatientsInHospital(db, section, patients, &error))
        return false;
    for (const WardPatient& patient : patients) {
        // The serial is trimmed and compared case-insensitively; the first match wins.
        if (patient.SerialNumber.compare(serial.trimmed(), Qt::CaseInsensitive) == 0) {
            found = patient;
            return true;
        }
    }
    // A patient in another section gets the same answer as an unknown serial, since only this
    // section's patients are searched.
    error = QStringLiteral("本病区在院病人中没有住院号 %1").arg(serial.trimmed());
    return false;
}

// A patient's slot, read as the workstation opens a chart: audited.
WebResponse BedsideService::Patient(Database& db, const WebRequest& request, const Caller& caller)
{
    const int startHour = ReadSystemParameters(db).StartHour;
    ChartSlot slot;
    if (!RequestedSlot(request, startHour, clock_(), slot))
        return ErrorAnswer(400, QStringLiteral("日期或时间点不正确"));
    WardPatient patient;
    QString error;
    if (!FindPatient(db, request, caller, request.query.value(QStringLiteral("serial")), patient,
                     error))
        return ErrorAnswer(404, error);
    _TemperatureData chart(&db);
    // The chart is opened through WardService under the caller's name, as a workstation opens it.
    WardService ward(db, caller.user);
    if (!ward.OpenPatientChart(chart, patient.ContentID, &error))
        return ErrorAnswer(404, error);
    return JsonAnswer(200, PatientSlotJson(db, chart, startHour, slot.day, slot.slot));
}

QJsonObject BedsideService::PatientSlotJson(Database& db, const _TemperatureData& chart,
                                            int startHour, const QDate& day, int slot)
{
    // Without its parameters the ward's score is that of the defaults.
    DueParameters parameters;
    ReadDueParameters(db, parameters);
    const QString date = day.toString(Qt::ISODate);
    const auto stored = chart.Days().find(date);
    // A day not yet stored is shown as a new entry day; nothing is written.
    const TemperatureData shown =
        stored != chart.Days().end() ? stored->second : NewEntryDay(date, startHour);
    return {
        {QStringLiteral("name"), chart.Name},
        {QStringLiteral("bed"), chart.BedNo},
        {QStringLiteral("serial"), chart.SerialNumber},
        {QStringLiteral("age"), chart.Age + chart.AgeUnit},
        {QStringLiteral("date"), date},
        {QStringLiteral("slot"), slot},
        {QStringLiteral("caption"), SlotCaption(startHour, slot)},
        {QStringLiteral("routes"), QJsonArray::fromStringList(TemperatureRouteNames())},
        {QStringLiteral("consciousnessLevels"), QJsonArray::fromStringList(ConsciousnessLevels())},
        {QStringLiteral("score"), ScoreJson(parameters, chart.Days(), day, slot, startHour)},
        {QStringLiteral("values"), SlotValues(shown, startHour, slot)},
        {QStringLiteral("seen"), MarkJson(MarkOf(chart.Days(), date))}};
}

} // namespace kelvaro
