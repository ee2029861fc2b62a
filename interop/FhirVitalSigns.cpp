/*
 * Turns each day of the temperature chart into FHIR Observations. VitalSignObservations feeds the
 * days in map order to one ObservationMaker, whose Day walks each four-hour slot and then the
 * daily blood pressures and weight, appending to one shared observations array. Most values go
 * through Add, which builds the common resource in Base, merges slot-specific keys such as the
 * time, and lets SetValue choose between a UCUM quantity and a data-absent reason that keeps the
 * word as a note. Blood pressure and consciousness build their resources by hand, since one holds
 * two components and the other a coded finding.
 */
#include "interop/FhirVitalSigns.h"

#include "interop/UtcOffset.h"
#include "model/EntryValues.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>
#include <tuple>

namespace kelvaro
{

namespace
{

// Code system URIs written into the codings and quantities below.
const QString Loinc = QStringLiteral("http://loinc.org");
const QString Snomed = QStringLiteral("http://snomed.info/sct");
const QString Ucum = QStringLiteral("http://unitsofmeasure.org");

// What kind of vital sign an Observation holds: its profile, its LOINC code
// and its UCUM unit.
struct VitalKind {
    // Suffix of the FHIR StructureDefinition URL placed in meta.profile; an empty string means the
    // observation names no profile.
    const char* profile;
    const char* loinc;
    // Display of the kind's primary LOINC coding, which Base always lists first.
    const char* display;
    // Unit as written for people; ucum holds the UCUM code the quantity carries.
    const char* unit;
    const char* ucum;
};
const VitalKind Temperature{"bodytemp", "8310-5", "Body temperature", "°C", "Cel"};
const VitalKind HeartRate{"heartrate", "8867-4", "Heart rate", "beats/minute", "/min"};
const VitalKind Respiration{"resprate", "9279-1", "Respiratory rate", "breaths/minute", "/min"};
const VitalKind Weight{"bodyweight", "29463-7", "Body weight", "kg", "kg"};
const VitalKind OxygenSaturation{"oxygensat", "2708-6", "Oxygen saturation in Arterial blood", "%",
                                 "%"};
// Beyond the vital-signs profiles: no profile of their own.
const VitalKind OxygenFlow{"", "3151-8", "Inhaled oxygen flow rate", "L/min", "L/min"};
const VitalKind PainSeverity{"", "72514-3",
                             "Pain severity - 0-10 verbal numeric rating [Score] - Reported",
                             "{score}", "{score}"};
// Only Consciousness uses this kind, and its values are concepts, never quantities, so the empty
// unit is never written.
const VitalKind Responsiveness{"", "67775-7", "Level of responsiveness", "", ""};
// Used for the panel and, through SetValue, for the units of both the systolic and the diastolic
// component.
const VitalKind BloodPressureKind{
    "bp", "85354-9", "Blood pressure panel with all children optional", "mmHg", "mm[Hg]"};

std::optional<double> Number(const QString& text)
{
    // Only plain decimals count: 36.5, +12 and -3 match, while .5, 37. and 1e2 do not and are
    // treated as words.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?\\d+(\\.\\d+)?$"));
    const QString value = text.trimmed();
    if (!decimal.match(value).hasMatch())
        return std::nullopt;
    return value.toDouble();
}

QJsonObject Quantity(double value, const VitalKind& kind)
{
    return {{QStringLiteral("value"), value},
            {QStringLiteral("unit"), QString::fromUtf8(kind.unit)},
            {QStringLiteral("system"), Ucum},
            {QStringLiteral("code"), QLatin1String(kind.ucum)}};
}

// Why a value kept as a word has no number.
QJsonObject AbsentReason(const QString& word)
{
    // Any word not in this table keeps the unknown code, as 不升 does.
    static const std::pair<const char*, const char*> reasons[] = {
        {"拒测", "asked-declined"}, {"卧床", "not-performed"}, {"轮椅", "not-performed"},
        {"平车", "not-performed"},  {"外出", "not-performed"}, {"请假", "not-performed"},
    };
    QString code = QStringLiteral("unknown");
    for (const auto& [text, reason] : reasons) {
        if (word == QString::fromUtf8(text))
            code = QLatin1String(reason);
    }
    static const std::pair<const char*, const char*> displays[] = {
        {"unknown", "Unknown"},
        {"not-performed", "Not Performed"},
        {"asked-declined", "Asked But Declined"}};
    // The display is looked up by code, so a code missing from this table would get an empty
    // display.
    QString display;
    for (const auto& [c, d] : displays) {
        if (code == QLatin1String(c))
            display = QLatin1String(d);
    }
    // The coded reason keeps the chart's word as its text.
    return Concept(QStringLiteral("http://terminology.hl7.org/CodeSystem/data-absent-reason"), code,
                   display, word);
}

// The value, or the reason it is missing with the word as a note.
void SetValue(QJsonObject& target, const QString& text, const VitalKind& kind, QJsonArray& notes)
{
    // The text is trimmed first, so ' 37.2 ' gives a valueQuantity of 37.2, while 拒测 gives
    // dataAbsentReason asked-declined and a note reading 拒测.
    const QString word = text.trimmed();
    if (const std::optional<double> value = Number(word)) {
        target.insert(QStringLiteral("valueQuantity"), Quantity(*value, kind));
        return;
    }
    target.insert(QStringLiteral("dataAbsentReason"), AbsentReason(word));
    notes.append(QJsonObject{{QStringLiteral("text"), word}});
}

class ObservationMaker
{
public:
    // The two URLs are written as the subject and encounter references of every observation.
    ObservationMaker(int startHour, QString patientUrl, QString encounterUrl)
        : startHour_(startHour), patientUrl_(std::move(patientUrl)),
          encounterUrl_(std::move(encounterUrl))
    {
    }

    // An unparsable date drops the whole day. Slots go first, then blood pressures, then weight,
    // and the observations array keeps that order.
    void Day(const TemperatureData& day)
    {
        const QDate date = QDate::fromString(day.Date, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return;
        for (int slot = 0; slot < SlotCount; ++slot)
            Slot(day, slot, SlotTime(date, slot));
        BloodPressures(day, date);
        // Weight is timed by the bare date string, not by a slot time.
        if (!day.TZ.trimmed().isEmpty())
            Add(Weight, {}, QStringLiteral("体重"), day.TZ,
                {{QStringLiteral("effectiveDateTime"), day.Date}});
    }

    QJsonArray observations;

private:
    QString SlotTime(const QDate& date, int slot) const
    {
        // Slot i lies startHour + 4·i hours after midnight of its day; with startHour 6, slot 5
        // gives 26 hours, which is 02:00 on the next day.
        const int hours = startHour_ + 4 * slot;
        return FhirDateTime(QDateTime(date.addDays(hours / 24), QTime(hours % 24, 0)));
    }

    void Slot(const TemperatureData& day, int slot, const QString& time)
    {
        // Every observation of the slot shares this effectiveDateTime, which Add merges into the
        // resource.
        const QJsonObject at{{QStringLiteral("effectiveDateTime"), time}};
        // Each route adds its own LOINC code after the generic body-temperature one, so one slot
        // can yield up to three temperatures, one per route.
        const struct {
            const SlotTexts& values;
            const char* loinc;
            const char* display;
            const char* text;
        } routes[] = {{day.YB, "8328-7", "Axillary temperature", "腋温"},
                      {day.KB, "8331-1", "Oral temperature", "口温"},
                      {day.GB, "8332-9", "Rectal temperature", "肛温"}};
        for (const auto& route : routes) {
            if (!route.values[slot].trimmed().isEmpty())
                Add(Temperature,
                    {Coding(Loinc, QLatin1String(route.loinc), QLatin1String(route.display))},
                    QString::fromUtf8(route.text), route.values[slot], at);
        }
        // The temperature after physical cooling is a separate observation, with a remark as its
        // first note.
        if (!day.WLJW[slot].trimmed().isEmpty())
            Add(Temperature, {}, QStringLiteral("物理降温后体温"), day.WLJW[slot], at,
                {QStringLiteral("物理降温后复测的体温")});
        // The memo is matched exactly after trimming; any other memo adds nothing here.
        if (day.Memo[slot].trimmed() == QStringLiteral("不升"))
            NotRising(at);
        Pulse(day.MB[slot], at, false);
        Pulse(day.XL[slot], at, true);
        // Whether the ventilator was in use decides only the note, not the value.
        if (!day.HX[slot].trimmed().isEmpty())
            Add(Respiration, {}, QStringLiteral("呼吸"), day.HX[slot], at,
                VentilatorInUse(day.HXJ[slot]) ? QStringList{QStringLiteral("使用呼吸机")}
                                               : QStringList());
        WarningItems(day, size_t(slot), at);
    }

    // SpO2 by pulse oximetry, the oxygen flow, pain and consciousness.
    void WarningItems(const TemperatureData& day, size_t slot, const QJsonObject& at)
    {
        if (!day.SPO2[slot].trimmed().isEmpty())
            Add(OxygenSaturation,
                {Coding(Loinc, QStringLiteral("59408-5"),
                        QStringLiteral("Oxygen saturation in Arterial blood by Pulse oximetry"))},
                QStringLiteral("血氧饱和度"), day.SPO2[slot], at);
        // Oxygen flow and pain have no vital-signs profile; pain is filed under the survey
        // category instead.
        if (!day.XYL[slot].trimmed().isEmpty())
            Add(OxygenFlow, {}, QStringLiteral("吸氧"), day.XYL[slot], at);
        if (!day.TT[slot].trimmed().isEmpty())
            Add(PainSeverity, {}, QStringLiteral("疼痛评分"), day.TT[slot], at, {},
                QStringLiteral("survey"));
        if (!day.YS[slot].trimmed().isEmpty())
            Consciousness(day.YS[slot].trimmed(), at);
    }

    // ACVPU as SNOMED CT findings; a word it does not know stays as text.
    void Consciousness(const QString& word, const QJsonObject& at)
    {
        static const std::tuple<const char*, const char*, const char*> findings[] = {
            {"清醒", "248234008", "Mentally alert"},
            {"新发意识模糊", "286933003", "Confusional state"},
            {"对声音有反应", "300202002", "Responds to voice"},
            {"对疼痛有反应", "450847001", "Responds to pain"},
            {"无反应", "422768004", "Unresponsive"},
        };
        // The category is exam, and Responsiveness has no profile, so no meta is written.
        QJsonObject observation =
            Base(Responsiveness, {}, QStringLiteral("意识"), QStringLiteral("exam"));
        for (auto it = at.begin(); it != at.end(); ++it)
            observation.insert(it.key(), it.value());
        // An unknown word stays as a CodeableConcept with text only; a known one becomes a SNOMED
        // coding with the word as text. This observation always has a value, never a data-absent
        // reason.
        QJsonObject value{{QStringLiteral("text"), word}};
        for (const auto& [text, code, display] : findings) {
            if (word == QString::fromUtf8(text))
                value = Concept(Snomed, QLatin1String(code), QLatin1String(display), word);
        }
        observation.insert(QStringLiteral("valueCodeableConcept"), value);
        observations.append(observation);
    }

    // A temperature too low for the thermometer to show (体温不升).
    void NotRising(const QJsonObject& at)
    {
        // The value 不升 is not a number, so Add records it as a data-absent reason (unknown) with
        // the word as a note, and interpretation L marks it low.
        QJsonObject extra = at;
        extra.insert(QStringLiteral("interpretation"),
                     QJsonArray{Concept(QStringLiteral("http://terminology.hl7.org/CodeSystem/"
                                                       "v3-ObservationInterpretation"),
                                        QStringLiteral("L"), QStringLiteral("Low"),
                                        QStringLiteral("体温不升"))});
        Add(Temperature, {}, QStringLiteral("体温"), QStringLiteral("不升"), extra);
    }

    // The pulse is felt at the radial artery; the heart rate is listened to at the heart.
    void Pulse(const QString& value, const QJsonObject& at, bool heart)
    {
        if (value.trimmed().isEmpty())
            return;
        // The flag chooses method and body site: palpation at the radial artery for 脉搏,
        // auscultation at the heart for 心率. Both use the heart-rate kind, and an empty reading
        // adds nothing.
        QJsonObject extra = at;
        extra.insert(QStringLiteral("method"),
                     heart ? Concept(Snomed, QStringLiteral("37931006"),
                                     QStringLiteral("Auscultation"), QStringLiteral("听诊"))
                           : Concept(Snomed, QStringLiteral("113011001"),
                                     QStringLiteral("Palpation"), QStringLiteral("触诊")));
        extra.insert(QStringLiteral("bodySite"),
                     heart ? Concept(Snomed, QStringLiteral("80891009"),
                                     QStringLiteral("Heart structure"), QStringLiteral("心脏"))
                           : Concept(Snomed, QStringLiteral("45631007"),
                                     QStringLiteral("Radial artery structure"),
                                     QStringLiteral("桡动脉")));
        Add(HeartRate, {}, heart ? QStringLiteral("心率") : QStringLiteral("脉搏"), value, extra);
    }

    void BloodPressures(const TemperatureData& day, const QDate& date)
    {
        // Morning values span 00:00 to 12:00 and afternoon values 12:00 to 23:59:59 of the chart
        // day, as an effectivePeriod.
        const QString noon = FhirDateTime(QDateTime(date, QTime(12, 0)));
        const struct {
            const QString& value;
            const char* text;
            QString start, end;
        } halves[] = {
            {day.XY1, "上午血压", FhirDateTime(QDateTime(date, QTime(0, 0))), noon},
            {day.XY2, "下午血压", noon, FhirDateTime(QDateTime(date, QTime(23, 59, 59)))},
        };
        for (const auto& half : halves) {
            if (!half.value.trimmed().isEmpty())
                BloodPressure(half.value, QString::fromUtf8(half.text), half.start, half.end);
        }
    }

    void BloodPressure(const QString& value, const QString& text, const QString& start,
                       const QString& end)
    {
        // Two decimals separated by a slash, with optional spaces: ' 120 / 80 ' gives systolic 120
        // and diastolic 80.
        static const QRegularExpression pair(
            QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*/\\s*(\\d+(?:\\.\\d+)?)\\s*$"));
        const QRegularExpressionMatch match = pair.match(value);
        QJsonArray notes;
        QJsonArray components;
        const std::pair<const char*, const char*> parts[] = {
            {"8480-6", "Systolic blood pressure"}, {"8462-4", "Diastolic blood pressure"}};
        for (int i = 0; i < 2; ++i) {
            QJsonObject component{
                {QStringLiteral("code"),
                 Concept(Loinc, QLatin1String(parts[i].first), QLatin1String(parts[i].second))}};
            QJsonArray ignored;
            // Without a match, each component gets the whole text, so a word such as 外出 becomes a
            // not-performed reason on both. The component notes go to a discarded array, and the
            // whole text is noted once on the panel instead.
            SetValue(component, match.hasMatch() ? match.captured(i + 1) : value, BloodPressureKind,
                     ignored);
            components.append(component);
        }
        QJsonObject observation = Base(BloodPressureKind, {}, text);
        observation.insert(
            QStringLiteral("effectivePeriod"),
            QJsonObject{{QStringLiteral("start"), start}, {QStringLiteral("end"), end}});
        observation.insert(QStringLiteral("component"), components);
        if (!match.hasMatch())
            observation.insert(QStringLiteral("note"),
                               QJsonArray{QJsonObject{{QStringLiteral("text"), value.trimmed()}}});
        // The panel has no value of its own; its two components hold the readings.
        observations.append(observation);
    }

    static QJsonObject Coding(const QString& system, const QString& code, const QString& display)
    {
        return {{QStringLiteral("system"), system},
                {QStringLiteral("code"), code},
                {QStringLiteral("display"), display}};
    }

    // A kind without a profile names none; `category` is one of the
    // observation categories (vital-signs, survey, exam).
    QJsonObject Base(const VitalKind& kind, const QJsonArray& extraCodings, const QString& text,
                     const QString& category = QStringLiteral("vital-signs")) const
    {
        // The kind's LOINC code comes first, then any route or method codings the caller gives.
        QJsonArray codings{Coding(Loinc, QLatin1String(kind.loinc), QLatin1String(kind.display))};
        for (const QJsonValue& coding : extraCodings)
            codings.append(coding);
        static const std::pair<QString, QString> categories[] = {
            {QStringLiteral("vital-signs"), QStringLiteral("Vital Signs")},
            {QStringLiteral("survey"), QStringLiteral("Survey")},
            {QStringLiteral("exam"), QStringLiteral("Exam")}};
        // A category not in the table keeps an empty display.
        QString categoryDisplay;
        for (const auto& [code, display] : categories) {
            if (code == category)
                categoryDisplay = display;
        }
        QJsonObject observation{
            {QStringLiteral("resourceType"), QStringLiteral("Observation")},
            {QStringLiteral("status"), QStringLiteral("final")},
            {QStringLiteral("category"),
             QJsonArray{Concept(
                 QStringLiteral("http://terminology.hl7.org/CodeSystem/observation-category"),
                 category, categoryDisplay)}},
            {QStringLiteral("code"),
             QJsonObject{{QStringLiteral("coding"), codings}, {QStringLiteral("text"), text}}},
            {QStringLiteral("subject"), QJsonObject{{QStringLiteral("reference"), patientUrl_}}},
            {QStringLiteral("encounter"),
             QJsonObject{{QStringLiteral("reference"), encounterUrl_}}},
        };
        // Tests the first character: an empty profile string means no meta element.
        if (*kind.profile)
            observation.insert(
                QStringLiteral("meta"),
                QJsonObject{{QStringLiteral("profile"),
                             QJsonArray{QStringLiteral("http://hl7.org/fhir/StructureDefinition/") +
                                        QLatin1String(kind.profile)}}});
        return observation;
    }

    void Add(const VitalKind& kind, const QJsonArray& extraCodings, const QString& text,
             const QString& value, const QJsonObject& extra, const QStringList& remarks = {},
             const QString& category = QStringLiteral("vital-signs"))
    {
        // Keys in extra are inserted after Base, so a caller's key replaces one that Base set.
        QJsonObject observation = Base(kind, extraCodings, text, category);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            observation.insert(it.key(), it.value());
        QJsonArray notes;
        // Remarks come before any note that SetValue adds, so the note for a word value follows
        // them.
        for (const QString& remark : remarks)
            notes.append(QJsonObject{{QStringLiteral("text"), remark}});
        SetValue(observation, value, kind, notes);
        if (!notes.isEmpty())
            observation.insert(QStringLiteral("note"), notes);
        observations.append(observation);
    }

    int startHour_;
    QString patientUrl_, encounterUrl_;
};

} // namespace

QString FhirDateTime(const QDateTime& when)
{
    // UtcOffsetText supplies the zone offset, with ':' between hours and minutes, as in +08:00.
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           UtcOffsetText(when, QStringLiteral(":"));
}

QJsonObject Concept(const QString& system, const QString& code, const QString& display,
                    const QString& text)
{
    QJsonObject result{
        {QStringLiteral("coding"), QJsonArray{QJsonObject{{QStringLiteral("system"), system},
                                                          {QStringLiteral("code"), code},
                                                          {QStringLiteral("display"), display}}}}};
    // An empty text leaves the text key out.
    if (!text.isEmpty())
        result.insert(QStringLiteral("text"), text);
    return result;
}

QJsonArray VitalSignObservations(const TemperatureDataMap& days, int startHour,
                                 const QString& patientUrl, const QString& encounterUrl)
{
    ObservationMaker maker(startHour, patientUrl, encounterUrl);
    // Days are processed in the map's iteration order; the key is unused, and each day's own Date
    // field is what counts.
    for (const auto& [date, day] : days)
        maker.Day(day);
    return maker.observations;
}

} // namespace kelvaro
