/*
 * Builds a FHIR transaction bundle from one admission and two days of temperature charts, then
 * checks the bundle from the outside. SetUp fills the chart map, calls VitalSignsBundle with start
 * hour 4, and copies the bundle's entries, in order, into a list. Each test reads that list,
 * mostly through Observation, which finds a resource by its code text and effective time. Entry 0
 * is expected to be the Patient, entry 1 the Encounter, and every later entry an Observation.
 * Expected times are built with FhirDateTime rather than written out, so they match the bundle's
 * own formatting.
 */
#include "interop/FhirBundle.h"
#include "interop/FhirVitalSigns.h"

#include <QJsonArray>
#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace kelvaro
{
namespace
{

// A discharged patient's chart with a value of every kind the chart keeps,
// words among them, and a start hour whose last slot falls past midnight.
class FhirBundleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Slots of a day are 4 hours apart from the start hour. With start 4, slot 0 is 04:00,
        // slot 2 is 12:00 and slot 5 is 04:00 + 20 h, which is midnight of the next day; the tests
        // look that slot up as At(1, 0).
        TemperatureData& first = days[QStringLiteral("2015-03-07")];
        first.Date = QStringLiteral("2015-03-07");
        first.YB[0] = QStringLiteral("36.5");
        first.MB[0] = QStringLiteral("80");
        first.XL[0] = QStringLiteral("96");
        first.HX[0] = QStringLiteral("20");
        // The TRUE flag beside slot 0's respiration value appears as a note on that observation,
        // not as an observation of its own.
        first.HXJ[0] = QStringLiteral("TRUE");
        // The blanks around this value are dropped, so the oral temperature at 08:00 is expected
        // to read 37.0.
        first.KB[1] = QStringLiteral(" 37.0 ");
        // A word in a numeric slot must not become a number; the tests expect a dataAbsentReason
        // and the word kept as a note.
        first.MB[1] = QStringLiteral("不齐");
        first.GB[2] = QStringLiteral("38.6");
        first.WLJW[2] = QStringLiteral("37.8");
        // A word in the memo slot yields a general body-temperature observation at 16:00 that also
        // carries interpretation L.
        first.Memo[3] = QStringLiteral("不升");
        first.YB[4] = QStringLiteral("不升");
        first.YB[5] = QStringLiteral("36.8");
        // The event text and DBCS add no entry: the 15 observations expected after Patient and
        // Encounter are exactly the ones the tests look up.
        first.Event[0] = QStringLiteral("入院");
        // The two blood-pressure texts cover the morning and afternoon halves of the day; the word
        // in the afternoon text gives both components the not-performed reason.
        first.XY1 = QStringLiteral("120/80");
        first.XY2 = QStringLiteral("卧床");
        first.TZ = QStringLiteral("62.5");
        first.DBCS = QStringLiteral("1");
        TemperatureData& second = days[QStringLiteral("2015-03-08")];
        second.Date = QStringLiteral("2015-03-08");
        // The second day holds only a word as its weight, so it adds one observation and no blood
        // pressure.
        second.TZ = QStringLiteral("卧床");
        // With 4 here, slot 0 falls at 04:00 of each chart day.
        bundle = VitalSignsBundle(admission, days, 4);
        for (const QJsonValue& entry : bundle.value(QStringLiteral("entry")).toArray())
            entries << entry.toObject();
    }

    // The observation with this code text at this time (start of a period).
    QJsonObject Observation(const QString& text, const QString& at) const
    {
        for (const QJsonObject& entry : entries) {
            const QJsonObject r = entry.value(QStringLiteral("resource")).toObject();
            // Blood pressure is timed by a period and every other observation by one instant, so
            // for a period its start is compared instead.
            const QString time =
                r.contains(QStringLiteral("effectivePeriod"))
                    ? r[QStringLiteral("effectivePeriod")][QStringLiteral("start")].toString()
                    : r[QStringLiteral("effectiveDateTime")].toString();
            if (r[QStringLiteral("code")][QStringLiteral("text")] == text && time == at)
                return r;
        }
        // ADD_FAILURE lets the test go on; the empty object returned then fails each later check
        // made on it, rather than crashing the test.
        ADD_FAILURE() << "no " << text.toStdString() << " at " << at.toStdString();
        return {};
    }

    static QString At(int day, int hour)
    {
        // The time is local, with no zone given, and day 0 is 7 March 2015, the first chart day.
        return FhirDateTime(QDateTime(QDate(2015, 3, 7 + day), QTime(hour, 0)));
    }

    static QStringList Codes(const QJsonObject& codeable)
    {
        // The codes are collected in order, so comparing the list checks both which codes are
        // present and their order; an absent field gives an empty list.
        QStringList codes;
        for (const QJsonValue& coding : codeable[QStringLiteral("coding")].toArray())
            codes << coding[QStringLiteral("code")].toString();
        return codes;
    }

    // The stay has both an admission and a discharge time, so the encounter is expected to be
    // finished with both period ends; the ward and bed texts become its two locations.
    const FhirAdmission admission{QStringLiteral("A1"),
                                  QStringLiteral("王一"),
                                  QStringLiteral("女"),
                                  QStringLiteral("内科"),
                                  QStringLiteral("12"),
                                  QDateTime(QDate(2015, 3, 7), QTime(8, 5, 9)),
                                  QDateTime(QDate(2015, 3, 8), QTime(10, 0))};
    TemperatureDataMap days;
    QJsonObject bundle;
    QList<QJsonObject> entries;
};

// UTC is written as +00:00 rather than Z, and a half-hour offset keeps its minutes.
TEST(FhirDateTime, CarriesTheOffsetOfTheTimeZone)
{
    const QDate day(2015, 3, 7);
    EXPECT_EQ(FhirDateTime(QDateTime(day, QTime(2, 0), QTimeZone(8 * 3600))),
              QStringLiteral("2015-03-07T02:00:00+08:00"));
    EXPECT_EQ(FhirDateTime(QDateTime(day, QTime(23, 59, 59), QTimeZone(-(3 * 3600 + 1800)))),
              QStringLiteral("2015-03-07T23:59:59-03:30"));
    EXPECT_EQ(FhirDateTime(QDateTime(day, QTime(0, 0), QTimeZone::utc())),
              QStringLiteral("2015-03-07T00:00:00+00:00"));
}

TEST_F(FhirBundleTest, IsATransactionWhoseEntriesReferToEachOther)
{
    EXPECT_EQ(bundle[QStringLiteral("resourceType")], QStringLiteral("Bundle"));
    EXPECT_EQ(bundle[QStringLiteral("type")], QStringLiteral("transaction"));
    // That is the Patient and the Encounter, followed by 15 observations.
    ASSERT_EQ(entries.size(), 2 + 15);
    QSet<QString> urls;
    for (const QJsonObject& entry : entries) {
        const QString url = entry[QStringLiteral("fullUrl")].toString();
        EXPECT_TRUE(url.startsWith(QStringLiteral("urn:uuid:"))) << url.toStdString();
        urls << url;
        EXPECT_EQ(entry[QStringLiteral("request")][QStringLiteral("method")],
                  QStringLiteral("POST"));
        // Each POST goes to the endpoint named by its resource type.
        EXPECT_EQ(entry[QStringLiteral("request")][QStringLiteral("url")],
                  entry[QStringLiteral("resource")][QStringLiteral("resourceType")]);
    }
    // A duplicate fullUrl would shrink the set, so equal sizes mean every entry's URL is distinct.
    EXPECT_EQ(urls.size(), entries.size());
    const QString patientUrl = entries[0][QStringLiteral("fullUrl")].toString();
    const QString encounterUrl = entries[1][QStringLiteral("fullUrl")].toString();
    // The loop starts at 1 because the Patient has no subject; only the observations, from index 2
    // on, point at the Encounter.
    for (int i = 1; i < entries.size(); ++i) {
        const QJsonObject r = entries[i][QStringLiteral("resource")].toObject();
        EXPECT_EQ(r[QStringLiteral("subject")][QStringLiteral("reference")], patientUrl);
        if (i > 1) {
            EXPECT_EQ(r[QStringLiteral("encounter")][QStringLiteral("reference")], encounterUrl);
        }
    }
}

TEST_F(FhirBundleTest, PatientAndEncounterTellTheStay)
{
    const QJsonObject patient = entries[0][QStringLiteral("resource")].toObject();
    EXPECT_EQ(patient[QStringLiteral("resourceType")], QStringLiteral("Patient"));
    const QJsonObject identifier = patient[QStringLiteral("identifier")][0].toObject();
    EXPECT_EQ(identifier[QStringLiteral("system")], AdmissionNumberSystem);
    EXPECT_EQ(identifier[QStringLiteral("value")], QStringLiteral("A1"));
    EXPECT_EQ(patient[QStringLiteral("name")][0][QStringLiteral("text")], QStringLiteral("王一"));
    EXPECT_EQ(patient[QStringLiteral("gender")], QStringLiteral("female"));
    // ifNoneExist makes the Patient a conditional create keyed on the admission number, written as
    // the system and the value joined by a bar.
    EXPECT_EQ(entries[0][QStringLiteral("request")][QStringLiteral("ifNoneExist")],
              QStringLiteral("identifier=") + AdmissionNumberSystem + QStringLiteral("|A1"));

    const QJsonObject encounter = entries[1][QStringLiteral("resource")].toObject();
    EXPECT_EQ(encounter[QStringLiteral("status")], QStringLiteral("finished"));
    EXPECT_EQ(encounter[QStringLiteral("class")][QStringLiteral("code")], QStringLiteral("IMP"));
    EXPECT_EQ(encounter[QStringLiteral("period")][QStringLiteral("start")],
              FhirDateTime(admission.admitted));
    EXPECT_EQ(encounter[QStringLiteral("period")][QStringLiteral("end")],
              FhirDateTime(admission.discharged));
    const QJsonArray places = encounter[QStringLiteral("location")].toArray();
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0][QStringLiteral("location")][QStringLiteral("display")],
              QStringLiteral("内科"));
    EXPECT_EQ(Codes(places[0][QStringLiteral("physicalType")].toObject()), QStringList{"wa"});
    EXPECT_EQ(places[1][QStringLiteral("location")][QStringLiteral("display")],
              QStringLiteral("12"));
    EXPECT_EQ(Codes(places[1][QStringLiteral("physicalType")].toObject()), QStringList{"bd"});

    // Without a discharge time, the encounter is expected to be in-progress with no period end;
    // the empty chart map and start hour 2 show that this check needs no observations.
    FhirAdmission staying = admission;
    staying.discharged = {};
    const QJsonObject open =
        VitalSignsBundle(staying, {}, 2)[QStringLiteral("entry")][1][QStringLiteral("resource")]
            .toObject();
    EXPECT_EQ(open[QStringLiteral("status")], QStringLiteral("in-progress"));
    EXPECT_FALSE(open[QStringLiteral("period")].toObject().contains(QStringLiteral("end")));
}

TEST_F(FhirBundleTest, EveryRecordedValueIsAnObservationOfItsProfile)
{
    struct Case {
        const char* text;
        QString at;
        QStringList codes;
        double value; // 0: none
        const char* unit;
    } cases[] = {
        {"腋温", At(0, 4), {"8310-5", "8328-7"}, 36.5, "Cel"},
        {"口温", At(0, 8), {"8310-5", "8331-1"}, 37.0, "Cel"},
        {"肛温", At(0, 12), {"8310-5", "8332-9"}, 38.6, "Cel"},
        {"物理降温后体温", At(0, 12), {"8310-5"}, 37.8, "Cel"},
        {"腋温", At(1, 0), {"8310-5", "8328-7"}, 36.8, "Cel"},
        {"脉搏", At(0, 4), {"8867-4"}, 80, "/min"},
        {"心率", At(0, 4), {"8867-4"}, 96, "/min"},
        {"呼吸", At(0, 4), {"9279-1"}, 20, "/min"},
        {"体重", QStringLiteral("2015-03-07"), {"29463-7"}, 62.5, "kg"},
    };
    // Each recorded number is expected as a final vital-signs observation with a UCUM quantity and
    // no dataAbsentReason. Weight is timed by the day alone, so its time is a bare date.
    for (const Case& c : cases) {
        const QJsonObject o = Observation(QString::fromUtf8(c.text), c.at);
        EXPECT_EQ(o[QStringLiteral("status")], QStringLiteral("final"));
        EXPECT_EQ(Codes(o[QStringLiteral("category")][0].toObject()), QStringList{"vital-signs"});
        EXPECT_EQ(Codes(o[QStringLiteral("code")].toObject()), c.codes) << c.text;
        const QJsonObject quantity = o[QStringLiteral("valueQuantity")].toObject();
        EXPECT_EQ(quantity[QStringLiteral("value")].toDouble(), c.value) << c.text;
        EXPECT_EQ(quantity[QStringLiteral("code")], QLatin1String(c.unit)) << c.text;
        EXPECT_EQ(quantity[QStringLiteral("system")], QStringLiteral("http://unitsofmeasure.org"));
        EXPECT_FALSE(o.contains(QStringLiteral("dataAbsentReason")));
    }
    // Pulse and heart rate are told apart by method and body site.
    EXPECT_EQ(
        Codes(Observation(QStringLiteral("脉搏"), At(0, 4))[QStringLiteral("bodySite")].toObject()),
        QStringList{"45631007"});
    EXPECT_EQ(
        Codes(Observation(QStringLiteral("心率"), At(0, 4))[QStringLiteral("method")].toObject()),
        QStringList{"37931006"});
    EXPECT_EQ(Observation(QStringLiteral("呼吸"),
                          At(0, 4))[QStringLiteral("note")][0][QStringLiteral("text")],
              QStringLiteral("使用呼吸机"));
}

TEST_F(FhirBundleTest, WordsBecomeReasonsAndNotesNeverNumbers)
{
    struct Case {
        const char* text;
        QString at;
        const char* reason;
        const char* word;
    } cases[] = {
        {"脉搏", At(0, 8), "unknown", "不齐"},
        {"体温", At(0, 16), "unknown", "不升"},
        {"腋温", At(0, 20), "unknown", "不升"},
        {"体重", QStringLiteral("2015-03-08"), "not-performed", "卧床"},
    };
    // No word may leave a valueQuantity. A word in a vital-sign slot gives the reason unknown,
    // while the weight word gives not-performed.
    for (const Case& c : cases) {
        const QJsonObject o = Observation(QString::fromUtf8(c.text), c.at);
        EXPECT_FALSE(o.contains(QStringLiteral("valueQuantity"))) << c.text;
        EXPECT_EQ(Codes(o[QStringLiteral("dataAbsentReason")].toObject()),
                  QStringList{QLatin1String(c.reason)});
        EXPECT_EQ(o[QStringLiteral("note")][0][QStringLiteral("text")], QString::fromUtf8(c.word));
    }
    // The memo word on the general temperature also carries interpretation L, beside its reason.
    EXPECT_EQ(
        Codes(Observation(QStringLiteral("体温"), At(0, 16))[QStringLiteral("interpretation")][0]
                  .toObject()),
        QStringList{"L"});
}

TEST_F(FhirBundleTest, BloodPressureHasBothComponentsForEachHalfOfTheDay)
{
    // The morning period runs from 00:00 to 12:00 of the chart day, and the afternoon period
    // starts at 12:00.
    const QJsonObject morning = Observation(QStringLiteral("上午血压"), At(0, 0));
    EXPECT_EQ(Codes(morning[QStringLiteral("code")].toObject()), QStringList{"85354-9"});
    EXPECT_EQ(morning[QStringLiteral("effectivePeriod")][QStringLiteral("end")], At(0, 12));
    const QJsonArray parts = morning[QStringLiteral("component")].toArray();
    ASSERT_EQ(parts.size(), 2);
    // The number before the slash fills the first component and the number after it fills the
    // second, both in mm[Hg].
    EXPECT_EQ(Codes(parts[0][QStringLiteral("code")].toObject()), QStringList{"8480-6"});
    EXPECT_EQ(parts[0][QStringLiteral("valueQuantity")][QStringLiteral("value")].toDouble(), 120);
    EXPECT_EQ(parts[0][QStringLiteral("valueQuantity")][QStringLiteral("code")],
              QStringLiteral("mm[Hg]"));
    EXPECT_EQ(Codes(parts[1][QStringLiteral("code")].toObject()), QStringList{"8462-4"});
    EXPECT_EQ(parts[1][QStringLiteral("valueQuantity")][QStringLiteral("value")].toDouble(), 80);

    const QJsonObject afternoon = Observation(QStringLiteral("下午血压"), At(0, 12));
    // A word in place of a reading gives each component its own reason, and the word appears once,
    // as the observation's note.
    for (const QJsonValue& part : afternoon[QStringLiteral("component")].toArray()) {
        EXPECT_FALSE(part.toObject().contains(QStringLiteral("valueQuantity")));
        EXPECT_EQ(Codes(part[QStringLiteral("dataAbsentReason")].toObject()),
                  QStringList{"not-performed"});
    }
    EXPECT_EQ(afternoon[QStringLiteral("note")][0][QStringLiteral("text")], QStringLiteral("卧床"));
}

} // namespace
} // namespace kelvaro
