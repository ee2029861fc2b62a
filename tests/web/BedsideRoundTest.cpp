// The round, a patient's slot and its save through the bedside server.
#include "BedsideFixture.h"

#include "chart/DaySave.h"
#include "chart/_temperaturedata.h"
#include "db/ChartHistory.h"
#include "support/AuditRecords.h"

#include <QJsonArray>

namespace kelvaro::test
{

namespace
{

// One full set of readings; only temperature and pulse vary, and heart and cooling are left empty.
QJsonObject Values(const QString& temperature, const QString& pulse = QStringLiteral("80"))
{
    return {{QStringLiteral("temperature"), temperature},
            {QStringLiteral("route"), QStringLiteral("口表")},
            {QStringLiteral("pulse"), pulse},
            {QStringLiteral("heart"), QString()},
            {QStringLiteral("respiration"), QStringLiteral("18")},
            {QStringLiteral("bloodPressure"), QStringLiteral("120/80")},
            {QStringLiteral("cooling"), QString()},
            {QStringLiteral("spo2"), QStringLiteral("97")},
            {QStringLiteral("oxygen"), QStringLiteral("0")},
            {QStringLiteral("pain"), QStringLiteral("2")}};
}

// seen is what the client last read of the slot; confirm asks the server to store values it calls
// doubtful.
QJsonObject SaveBody(const QJsonObject& values, const QJsonObject& seen, bool confirm = false)
{
    return {{QStringLiteral("values"), values},
            {QStringLiteral("seen"), seen},
            {QStringLiteral("confirm"), confirm}};
}

} // namespace

class BedsideRoundTest : public BedsideTest
{
protected:
    // The stored day of today, as a workstation reads it.
    TemperatureData StoredToday()
    {
        // Reads the chart as a workstation does; with no stored day for today, an empty day comes
        // back, whose empty Date tests use as nothing stored.
        _TemperatureData chart(&fresh.db());
        chart.PatientID = patient;
        chart.LoadChart();
        const auto day = chart.Days().find(QDate::currentDate().toString(Qt::ISODate));
        return day == chart.Days().end() ? TemperatureData{} : day->second;
    }
};

// The round lists the section's patients for a slot and date with flags for due and recorded.
TEST_P(BedsideRoundTest, RoundListsTheSectionsPatientsWithWhoIsDue)
{
    const HttpClient client = LoggedIn();
    const HttpAnswer answer = client.Get("/api/round?slot=3&date=" +
                                         QDate::currentDate().toString(Qt::ISODate).toLatin1());
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    const QJsonObject round = answer.Json();
    EXPECT_EQ(round.value(QStringLiteral("section")), QStringLiteral("内科"));
    const QJsonArray patients = round.value(QStringLiteral("patients")).toArray();
    ASSERT_EQ(patients.size(), 1);
    const QJsonObject row = patients.at(0).toObject();
    EXPECT_EQ(row.value(QStringLiteral("bed")), QStringLiteral("12"));
    EXPECT_EQ(row.value(QStringLiteral("name")), QStringLiteral("张三"));
    EXPECT_FALSE(row.value(QStringLiteral("recorded")).toBool());
    // A patient admitted three days ago is due at 14:00 (新入院 or 常规).
    EXPECT_TRUE(row.value(QStringLiteral("due")).toBool());
    EXPECT_EQ(round.value(QStringLiteral("next")), QStringLiteral("A100"));
    // Slot 9 is out of range and is refused as a bad request.
    EXPECT_EQ(client.Get("/api/round?slot=9").status, 400);
}

TEST_P(BedsideRoundTest, SlotIsReadAuditedAndSavedThroughTheOneStore)
{
    // Opening the slot is audited as a chart opening under the bedside workstation named with the
    // client's address.
    const HttpClient client = LoggedIn();
    const HttpAnswer opened = client.Get("/api/patient?" + SlotQuery());
    ASSERT_EQ(opened.status, 200) << opened.body.toStdString();
    EXPECT_EQ(opened.Json().value(QStringLiteral("age")), QStringLiteral("45岁"));
    EXPECT_EQ(AuditWorkstations(QStringLiteral("打开体温单")),
              QStringList{QStringLiteral("床旁:127.0.0.1")});

    // The save carries the seen it was opened with; a matching seen lets it store without a
    // conflict.
    const QJsonObject seen = opened.Json().value(QStringLiteral("seen")).toObject();
    const HttpAnswer saved =
        client.Post("/api/save?" + SlotQuery(), SaveBody(Values(QStringLiteral("37.2")), seen));
    ASSERT_EQ(saved.status, 200) << saved.body.toStdString();
    const TemperatureData day = StoredToday();
    // Each value sent lands in slot index 3 of its array, while blood pressure has a single field.
    EXPECT_EQ(day.KB[3], QStringLiteral("37.2"));
    EXPECT_EQ(day.MB[3], QStringLiteral("80"));
    EXPECT_EQ(day.HX[3], QStringLiteral("18"));
    EXPECT_EQ(day.XY2, QStringLiteral("120/80"));
    EXPECT_EQ(day.SPO2[3], QStringLiteral("97"));
    EXPECT_EQ(day.TT[3], QStringLiteral("2"));
    ASSERT_EQ(day.OperationLog.size(), 1u);
    EXPECT_EQ(day.OperationLog.front().Operator, QStringLiteral("nurse1"));

    ChartHistoryEntryVec history;
    ASSERT_TRUE(ReadChartHistory(fresh.db(), {{patient}, {}, {}}, history));
    // One save gives one history entry, marked as bedside entry.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.front().Action, QStringLiteral("床旁录入"));
    EXPECT_EQ(AuditWorkstations(QStringLiteral("保存体温数据")),
              QStringList{QStringLiteral("床旁:127.0.0.1")});
    // The round now shows him recorded.
    const QJsonObject row = client.Get("/api/round?" + SlotQuery())
                                .Json()
                                .value(QStringLiteral("patients"))
                                .toArray()
                                .at(0)
                                .toObject();
    EXPECT_TRUE(row.value(QStringLiteral("recorded")).toBool());
    // Without 意识 the score is incomplete, and says what it lacks.
    EXPECT_TRUE(row.value(QStringLiteral("score"))
                    .toObject()
                    .value(QStringLiteral("brief"))
                    .toString()
                    .contains(QStringLiteral("意识")));
}

// Doubtful values are reported by check and block a save until it is confirmed.
TEST_P(BedsideRoundTest, DoubtfulValuesAreStoredOnlyOnceConfirmed)
{
    const HttpClient client = LoggedIn();
    const QJsonObject check =
        client
            .Post("/api/check?slot=3",
                  {{QStringLiteral("values"), Values(QStringLiteral("45"), QStringLiteral("300"))}})
            .Json()
            .value(QStringLiteral("doubtful"))
            .toObject();
    EXPECT_TRUE(check.contains(QStringLiteral("temperature")));
    EXPECT_TRUE(check.contains(QStringLiteral("pulse")));
    EXPECT_FALSE(check.contains(QStringLiteral("respiration")));

    const QJsonObject seen =
        client.Get("/api/patient?" + SlotQuery()).Json().value(QStringLiteral("seen")).toObject();
    const HttpAnswer asked =
        client.Post("/api/save?" + SlotQuery(), SaveBody(Values(QStringLiteral("45")), seen));
    // 422 means nothing was stored, as the empty Date below shows.
    EXPECT_EQ(asked.status, 422);
    const QJsonArray lines = asked.Json().value(QStringLiteral("doubtful")).toArray();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).toString().startsWith(QStringLiteral("14点 口表：45（")))
        << lines.at(0).toString().toStdString();
    EXPECT_TRUE(StoredToday().Date.isEmpty());
    // The same body with confirm true is stored as sent.
    EXPECT_EQ(
        client.Post("/api/save?" + SlotQuery(), SaveBody(Values(QStringLiteral("45")), seen, true))
            .status,
        200);
    EXPECT_EQ(StoredToday().KB[3], QStringLiteral("45"));
}

// Two nurses at one patient: the second save meets the first, is told what
// is stored, and overwrites it only when sent again on purpose.
TEST_P(BedsideRoundTest, SecondNurseMeetsTheFirstNursesSave)
{
    const HttpClient first = LoggedIn(QStringLiteral("nurse1"));
    const HttpClient second = LoggedIn(QStringLiteral("nurse2"));
    const auto seenBy = [this](const HttpClient& client) {
        return client.Get("/api/patient?" + SlotQuery())
            .Json()
            .value(QStringLiteral("seen"))
            .toObject();
    };
    // Both nurses read before either saves, so the second nurse's seen is stale once the first
    // nurse saves.
    const QJsonObject firstSeen = seenBy(first), secondSeen = seenBy(second);
    ASSERT_EQ(
        first.Post("/api/save?" + SlotQuery(), SaveBody(Values(QStringLiteral("37.0")), firstSeen))
            .status,
        200);
    const HttpAnswer conflict = second.Post("/api/save?" + SlotQuery(),
                                            SaveBody(Values(QStringLiteral("38.5")), secondSeen));
    // The stale save is refused with 409 and the stored values, leaving the first nurse's
    // temperature in place.
    ASSERT_EQ(conflict.status, 409);
    const QJsonObject stored = conflict.Json();
    EXPECT_EQ(
        stored.value(QStringLiteral("values")).toObject().value(QStringLiteral("temperature")),
        QStringLiteral("37.0"));
    EXPECT_EQ(stored.value(QStringLiteral("seen")).toObject().value(QStringLiteral("operator")),
              QStringLiteral("nurse1"));
    EXPECT_EQ(StoredToday().KB[3], QStringLiteral("37.0"));
    // Sending again with the seen from the conflict answer is the deliberate overwrite, and it
    // succeeds.
    const HttpAnswer again = second.Post(
        "/api/save?" + SlotQuery(),
        SaveBody(Values(QStringLiteral("38.5")), stored.value(QStringLiteral("seen")).toObject()));
    EXPECT_EQ(again.status, 200);
    const TemperatureData day = StoredToday();
    EXPECT_EQ(day.KB[3], QStringLiteral("38.5"));
    // Both saves are kept in the day's operation log.
    EXPECT_EQ(day.OperationLog.size(), 2u);
}

TEST_P(BedsideRoundTest, PatientsOfOtherSectionsAndBadRequestsAreRefused)
{
    const HttpClient client = LoggedIn();
    // An unknown number is refused with 404.
    EXPECT_EQ(client.Get("/api/patient?serial=NOPE&slot=3").status, 404);
    // Month 13, day 40 is not a date, so the request is refused with 400.
    EXPECT_EQ(client.Get("/api/patient?serial=A100&date=2026-13-40").status, 400);
    HttpClient raw = client;
    // A body that is not JSON is refused with 400 before anything is stored.
    EXPECT_EQ(raw.SendRaw(raw.Request("POST", "/api/save?" + SlotQuery(), "{not json")).status,
              400);
    EXPECT_TRUE(StoredToday().Date.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, BedsideRoundTest, AllEngines(), EngineName);

} // namespace kelvaro::test
