/*
 * Reads an HL7 message into an AdtEvent and checks it, producing the problem for the
 * acknowledgement when it cannot. ReadAdtEvent resets the event, checks the header, then takes the
 * admission number from the configured field. It then reads the patient and visit fields and
 * finally checks what the event code requires, and the && chain stops at the first problem. Each
 * FieldAt pairs a field's place with the name used in error texts, so the location and the reason
 * of every problem stay consistent.
 */
#include "interop/AdtEvent.h"

#include "interop/Hl7Time.h"
#include "interop/PatientTexts.h"

namespace kelvaro
{

namespace
{

// One field the event reads: where it is, what it is called in the reason.
struct FieldAt {
    const char* segment;
    int field;
    int component;
    const char* meaning;
    QString Location() const
    {
        // The repetition is always 1 and the component is left out, so Pv1Bed gives "PV1^1^3".
        return QStringLiteral("%1^1^%2").arg(QLatin1String(segment)).arg(field);
    }
    QString Name() const
    {
        // The component is shown only above 1: Pv1Bed reads "PV1-3.3（床号）", Pv1Section "PV1-3（科室）".
        return QStringLiteral("%1-%2%3（%4）")
            .arg(QLatin1String(segment))
            .arg(field)
            .arg(component > 1 ? QStringLiteral(".%1").arg(component) : QString())
            .arg(QString::fromUtf8(meaning));
    }
};

const FieldAt Pv1VisitNumber{"PV1", 19, 1, "住院号"};
const FieldAt PidIdentifier{"PID", 3, 1, "住院号"};
const FieldAt PidFamilyName{"PID", 5, 1, "姓名"};
const FieldAt PidBirth{"PID", 7, 1, "出生日期"};
const FieldAt PidSex{"PID", 8, 1, "性别"};
const FieldAt Pv1Section{"PV1", 3, 1, "科室"};
const FieldAt Pv1Bed{"PV1", 3, 3, "床号"};
const FieldAt Pv1Admitted{"PV1", 44, 1, "入院时间"};
const FieldAt Pv1Discharged{"PV1", 45, 1, "出院时间"};

Hl7Problem Error(int code, const QString& location, const QString& reason)
{
    return {QStringLiteral("AE"), code, location, reason};
}

QString ValueAt(const Hl7Message& message, const FieldAt& at)
{
    return message.Value(QLatin1String(at.segment), at.field, at.component);
}

bool Required(const QString& value, const FieldAt& at, Hl7Problem& problem)
{
    if (!value.isEmpty())
        return true;
    problem = Error(hl7error::RequiredFieldMissing, at.Location(),
                    QStringLiteral("缺少%1").arg(at.Name()));
    return false;
}

// A date-time field, to the minute (`digits` 12) or to the day (8); an empty
// field leaves `value` invalid.
bool ReadTime(const Hl7Message& message, const FieldAt& at, int digits, QDateTime& value,
              Hl7Problem& problem)
{
    const QString text = ValueAt(message, at);
    // An empty field is not an error here; whether it was required is checked later by
    // HasWhatTheEventNeeds.
    if (text.isEmpty())
        return true;
    value = ReadHl7DateTime(text, digits);
    if (value.isValid())
        return true;
    problem = Error(
        hl7error::DataType, at.Location(),
        QStringLiteral("%1不是精确到%2的HL7时间：%3")
            .arg(at.Name(), digits >= 12 ? QStringLiteral("分钟") : QStringLiteral("日"), text));
    return false;
}

bool ReadHeader(const Hl7Message& message, QString& eventCode, Hl7Problem& problem)
{
    const QString type = message.Value(QStringLiteral("MSH"), 9);
    // Compared in upper case, so "adt" passes. Another message type gets AR, which refuses the
    // kind of message rather than its content.
    if (type.toUpper() != u"ADT") {
        problem = {QStringLiteral("AR"), hl7error::UnsupportedMessageType,
                   QStringLiteral("MSH^1^9"), QStringLiteral("不是ADT消息（MSH-9为%1）").arg(type)};
        return false;
    }
    // The event comes from MSH-9.2 and falls back to EVN-1 when that is empty; both are
    // upper-cased, so "a08" is accepted.
    eventCode = message.Value(QStringLiteral("MSH"), 9, 2).toUpper();
    if (eventCode.isEmpty())
        eventCode = message.Value(QStringLiteral("EVN"), 1).toUpper();
    if (!IsAppliedAdtEvent(eventCode)) {
        problem = {
            QStringLiteral("AR"), hl7error::UnsupportedEventCode, QStringLiteral("MSH^1^9"),
            QStringLiteral("不处理的ADT事件%1（处理A01、A02、A03、A08、A11、A13）").arg(eventCode)};
        return false;
    }
    const QString version = message.Value(QStringLiteral("MSH"), 12);
    // An empty version is accepted; a version that is sent must begin with "2.".
    if (!version.isEmpty() && !version.startsWith(QLatin1String("2."))) {
        problem = {QStringLiteral("AR"), hl7error::UnsupportedVersion, QStringLiteral("MSH^1^12"),
                   QStringLiteral("不支持的HL7版本%1").arg(version)};
        return false;
    }
    if (message.Value(QStringLiteral("MSH"), 10).isEmpty()) {
        problem = Error(hl7error::RequiredFieldMissing, QStringLiteral("MSH^1^10"),
                        QStringLiteral("缺少MSH-10（消息控制号）"));
        return false;
    }
    for (const char* segment : {"PID", "PV1"}) {
        if (!message.HasSegment(QLatin1String(segment))) {
            // The location of a missing segment is the bare segment name, with no field.
            problem = Error(hl7error::SegmentSequence, QLatin1String(segment),
                            QStringLiteral("缺少%1段").arg(QLatin1String(segment)));
            return false;
        }
    }
    return true;
}

bool ReadPatient(const Hl7Message& message, AdtEvent& event, Hl7Problem& problem)
{
    // The name is composed from components 1 to 3 of PID-5; only component 1 is named when a
    // required name is missing.
    event.name =
        PatientNameText(ValueAt(message, PidFamilyName), message.Value(QStringLiteral("PID"), 5, 2),
                        message.Value(QStringLiteral("PID"), 5, 3));
    const QString sexCode = ValueAt(message, PidSex);
    // The sex is converted when it is sent, or always for A01, where an empty code that SexText
    // cannot map is refused. Other events without it keep none, so an A08 leaves the stored sex
    // alone.
    if (!sexCode.isEmpty() || event.event == u"A01") {
        event.sex = SexText(sexCode);
        if (!event.sex) {
            problem = Error(hl7error::TableValueNotFound, PidSex.Location(),
                            QStringLiteral("%1代码%2不在HL7表0001中（M、F、O、U、A、N）")
                                .arg(PidSex.Name(), sexCode));
            return false;
        }
    }
    QDateTime birth;
    if (!ReadTime(message, PidBirth, 8, birth, problem))
        return false;
    // An empty birth field leaves `birth` invalid, and so the date invalid, which Update reads as
    // no birth date sent.
    event.birthDate = birth.date();
    return true;
}

bool ReadVisit(const Hl7Message& message, AdtEvent& event, Hl7Problem& problem)
{
    event.section = ValueAt(message, Pv1Section);
    event.bed = ValueAt(message, Pv1Bed);
    // The discharge time is read only after a valid admission time, and the first bad one's
    // problem is kept.
    return ReadTime(message, Pv1Admitted, 12, event.admitted, problem) &&
           ReadTime(message, Pv1Discharged, 12, event.discharged, problem);
}

// What each event cannot do without.
bool HasWhatTheEventNeeds(const Hl7Message& message, const AdtEvent& event, Hl7Problem& problem)
{
    // The raw birth and admission texts are checked, because ReadTime quietly leaves an empty one
    // invalid.
    if (event.event == u"A01")
        return Required(event.name, PidFamilyName, problem) &&
               Required(ValueAt(message, PidBirth), PidBirth, problem) &&
               Required(event.section, Pv1Section, problem) &&
               Required(event.bed, Pv1Bed, problem) &&
               Required(ValueAt(message, Pv1Admitted), Pv1Admitted, problem);
    if (event.event == u"A02")
        return Required(event.section, Pv1Section, problem) && Required(event.bed, Pv1Bed, problem);
    if (event.event == u"A03")
        return Required(ValueAt(message, Pv1Discharged), Pv1Discharged, problem);
    // A08, A11 and A13 need nothing beyond the admission number, which is already checked.
    return true;
}

} // namespace

bool IsAppliedAdtEvent(const QString& event)
{
    static const QStringList applied = {QStringLiteral("A01"), QStringLiteral("A02"),
                                        QStringLiteral("A03"), QStringLiteral("A08"),
                                        QStringLiteral("A11"), QStringLiteral("A13")};
    return applied.contains(event);
}

bool ReadAdtEvent(const Hl7Message& message, AdmissionNumberField numberField, AdtEvent& event,
                  Hl7Problem& problem)
{
    // Reset first, so nothing from an event read earlier into the same object survives into this
    // one.
    event = AdtEvent();
    if (!ReadHeader(message, event.event, problem))
        return false;
    const FieldAt& number =
        numberField == AdmissionNumberField::Pid_3 ? PidIdentifier : Pv1VisitNumber;
    event.serialNumber = ValueAt(message, number);
    // The admission number is checked before anything else in the event, so its absence is the
    // problem reported even when other fields are also wrong.
    return Required(event.serialNumber, number, problem) && ReadPatient(message, event, problem) &&
           ReadVisit(message, event, problem) && HasWhatTheEventNeeds(message, event, problem);
}

} // namespace kelvaro
