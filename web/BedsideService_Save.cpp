/*
 * Answers the two posts of slot entry. Check only reports doubtful values so the page can warn
 * while the nurse types. Save checks them again and answers 422 when doubtful values are not
 * confirmed. It then finds the patient in the caller's section, loads the chart and merges the
 * posted values into the stored day. SaveSeenDay stores it against the mark the page read: a
 * conflict answers 409 with the stored slot and its current mark, and success answers with
 * PatientSlotJson.
 */
#include "web/BedsideService.h"

#include "chart/DaySave.h"
#include "chart/PatientBaseInfo.h"
#include "chart/WardRound.h"
#include "db/SystemParameters.h"
#include "web/BedsideFields.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kelvaro
{

namespace
{

// Rebuilds the DayMark that MarkJson sent; missing keys give 0 and empty strings.
DayMark MarkOfJson(const QJsonObject& seen)
{
    return {seen.value(QStringLiteral("entries")).toInteger(),
            {seen.value(QStringLiteral("type")).toString(),
             seen.value(QStringLiteral("date")).toString(),
             seen.value(QStringLiteral("operator")).toString()}};
}

// True only for a body that parses and is an object; `body` is set either way.
bool ReadBody(const WebRequest& request, QJsonObject& body)
{
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parsed);
    body = document.object();
    return parsed.error == QJsonParseError::NoError && document.isObject();
}

} // namespace

WebResponse BedsideService::Check(Database& db, const WebRequest& request)
{
    QJsonObject body;
    if (!ReadBody(request, body))
        return ErrorAnswer(400, QStringLiteral("请求格式错误"));
    // Check needs no patient: values are judged only by slot and StartHour.
    const int startHour = ReadSystemParameters(db).StartHour;
    ChartSlot slot;
    if (!RequestedSlot(request, startHour, clock_(), slot))
        return ErrorAnswer(400, QStringLiteral("日期或时间点不正确"));
    return JsonAnswer(200, {{QStringLiteral("doubtful"),
                             DoubtfulValues(body.value(QStringLiteral("values")).toObject(),
                                            startHour, slot.slot)}});
}

// One slot of a patient's day through the one store, while the day is still
// what the page read ("seen"); doubtful values only once the nurse confirmed
// them ("confirm").
WebResponse BedsideService::Save(Database& db, const WebRequest& request, const Caller& caller)
{
    QJsonObject body;
    if (!ReadBody(request, body) || !body.value(QStringLiteral("values")).isObject() ||
        !body.value(QStringLiteral("seen")).isObject())
        return ErrorAnswer(400, QStringLiteral("请求格式错误"));
    const int startHour = ReadSystemParameters(db).StartHour;
    ChartSlot slot;
    if (!RequestedSlot(request, startHour, clock_(), slot))
        return ErrorAnswer(400, QStringLiteral("日期或时间点不正确"));
    const QJsonObject values = body.value(QStringLiteral("values")).toObject();
    // The check is repeated here rather than trusting the page's earlier /api/check.
    const QStringList doubtful = DoubtfulLines(values, startHour, slot.slot);
    // The 422 lists the doubtful lines; the page sends the save again with "confirm": true.
    if (!doubtful.isEmpty() && !body.value(QStringLiteral("confirm")).toBool())
        return JsonAnswer(422,
                          {{QStringLiteral("doubtful"), QJsonArray::fromStringList(doubtful)}});
    WardPatient patient;
    QString error;
    if (!FindPatient(db, request, caller, request.query.value(QStringLiteral("serial")), patient,
                     error))
        return ErrorAnswer(404, error);
    _TemperatureData chart(&db);
    chart.PatientID = patient.ContentID;
    chart.Operator = caller.user;
    // LoadChart gives no reason, so a failure there gets a fixed text.
    if (!ReadPatientBaseInfo(db, chart, &error) || !chart.LoadChart())
        return ErrorAnswer(503, error.isEmpty() ? QStringLiteral("体温单无法读取") : error);
    const QString date = slot.day.toString(Qt::ISODate);
    const auto stored = chart.Days().find(date);
    // WithSlotValues leaves keys the page did not send as stored, so only the posted values of
    // this slot change.
    const TemperatureData day =
        WithSlotValues(stored != chart.Days().end() ? stored->second : NewEntryDay(date, startHour),
                       startHour, slot.slot, values);
    std::optional<DayConflict> conflict;
    const ChartStoreResult result = SaveSeenDay(
        db, chart, day, caller.user, MarkOfJson(body.value(QStringLiteral("seen")).toObject()),
        conflict, clock_(), ChartChangeKind::Bedside);
    // A conflict is answered before `result.stored` is tested, with the values now stored and
    // their mark, so the page can show them and save again against that mark.
    if (conflict)
        return JsonAnswer(
            409, {{QStringLiteral("error"), QStringLiteral("此时间点的数据已被他人修改")},
                  {QStringLiteral("values"), SlotValues(conflict->stored, startHour, slot.slot)},
                  {QStringLiteral("seen"), MarkJson(conflict->mark)}});
    if (!result.stored)
        return ErrorAnswer(503, QStringLiteral("保存失败：") + result.reason);
    // Answers in the same shape as /api/patient, so the page shows the slot and takes the new
    // "seen" mark from it.
    return JsonAnswer(200, PatientSlotJson(db, chart, startHour, slot.day, slot.slot));
}

} // namespace kelvaro
