/*
 * Turns one checked ADT event into a call on the ward service, and turns any refusal into an AE
 * problem for the acknowledgement. ApplyAdtEvent builds a short-lived EventApplier that holds the
 * caller's database, event, outcome and problem by reference. Apply looks up the admission by its
 * number, then picks admit, transfer, discharge, undo discharge, cancel or update by the event
 * code. Each path either fills the outcome's text (and, where it is set, the patient id) or fills
 * the problem and returns false. The section a message names is matched to the ward's stored
 * spelling, or added, before the ward is asked.
 */
#include "interop/AdtApply.h"

#include "db/AuditLog.h"
#include "db/Sections.h"
#include "interop/PatientTexts.h"
#include "ward/WardService.h"

namespace kelvaro
{

namespace
{

Hl7Problem Refusal(int code, const QString& location, const QString& reason)
{
    // Every refusal made here is AE; the location names the HL7 field at fault and stays empty
    // when no single field is to blame.
    return {QStringLiteral("AE"), code, location, reason};
}

bool DatabaseFailed(const QString& error, Hl7Problem& problem)
{
    // Always returns false, so a caller can return it directly or end an || chain with it, as
    // Section does.
    problem = Refusal(hl7error::ApplicationInternal, {}, QStringLiteral("数据库错误：") + error);
    return false;
}

// The ward's refusal as HL7 tells it: the error code and, where a field of
// the message is at fault, its place.
Hl7Problem WardProblem(WardRefusal refusal, const QString& reason)
{
    switch (refusal) {
    case WardRefusal::NumberTaken:
        return Refusal(hl7error::DuplicateKey, {}, reason);
    case WardRefusal::UnknownPatient:
        return Refusal(hl7error::UnknownKey, {}, reason);
    case WardRefusal::Archived:
        return Refusal(hl7error::RecordLocked, {}, reason);
    case WardRefusal::DischargeBeforeAdmission:
        // Only this refusal points at a field: PV1-45, the discharge time the message carried.
        return Refusal(hl7error::DataType, QStringLiteral("PV1^1^45"), reason);
    case WardRefusal::Failed:
        return Refusal(hl7error::ApplicationInternal, {}, QStringLiteral("数据库错误：") + reason);
    case WardRefusal::None:
    case WardRefusal::NotInHospital:
    case WardRefusal::NotDischarged:
    case WardRefusal::ChartHasData:
    case WardRefusal::NotArchived:
    case WardRefusal::NoReason:
        // These refusals have no HL7 code of their own and fall to the generic internal error
        // below, with the ward's reason not prefixed as a database error.
        break;
    }
    return Refusal(hl7error::ApplicationInternal, {}, reason);
}

// The section as the ward spells it; a section not yet known is added. The
// tree matches names exactly, so a name that differs only in letter case
// takes the stored spelling.
bool WardSection(Database& db, const QString& sent, QString& section, QString* error)
{
    QStringList names;
    if (!ReadSectionNames(db, names, error))
        return false;
    // An exact match wins first, so if stored names differ only in case, the one spelled as sent
    // is kept.
    if (names.contains(sent)) {
        section = sent;
        return true;
    }
    // Otherwise the first stored name, in read order, that matches ignoring case is used; sent
    // "icu" with stored "ICU" gives "ICU".
    for (const QString& name : names) {
        if (name.compare(sent, Qt::CaseInsensitive) == 0) {
            section = name;
            return true;
        }
    }
    // With no match, the sent spelling becomes a new section, written inside the caller's
    // transaction.
    section = sent;
    return AddSection(db, sent, error);
}

// The hospital system's changes come as the ward's own: through the ward
// service, whose refusals become the AE answer.
class EventApplier
{
public:
    // The members refer to the caller's objects, so the applier must not outlive the ApplyAdtEvent
    // call that builds it.
    EventApplier(Database& db, const AdtEvent& event, AdtOutcome& outcome, Hl7Problem& problem)
        : db_(db), ward_(db, AdtOperator(), audit::AdtUser), event_(event), outcome_(outcome),
          problem_(problem)
    {
    }

    bool Apply()
    {
        std::vector<Admission> found;
        // Every event, A01 included, first looks up the admission number, so a database failure is
        // reported before any event-specific check.
        if (!FindAdmissionsBySerial(db_, event_.serialNumber, found, &error_))
            return DatabaseFailed(error_, problem_);
        // More than one admission under the number is refused for every event, since the number no
        // longer names one patient.
        if (found.size() > 1)
            return Refused(hl7error::DuplicateKey,
                           QStringLiteral("住院号%1属于多个病人").arg(event_.serialNumber));
        // A01 is dispatched before the empty check because it alone expects no admission yet; if
        // one exists, Register decides and WardProblem maps its refusal.
        if (event_.event == u"A01")
            return Admit();
        if (found.empty())
            return Refused(hl7error::UnknownKey,
                           QStringLiteral("没有住院号为%1的病人").arg(event_.serialNumber));
        const Admission& admission = found.front();
        // Set for every event but A01, which receives its id from Register.
        outcome_.patientId = admission.ContentID;
        if (event_.event == u"A02")
            return Transfer(admission);
        if (event_.event == u"A03")
            return Done(ward_.Discharge(admission.ContentID, event_.discharged, &error_),
                        QStringLiteral("办理病人出院成功"));
        if (event_.event == u"A13")
            return Done(ward_.UndoDischarge(admission.ContentID, &error_),
                        QStringLiteral("病人出院回退成功"));
        if (event_.event == u"A11")
            return Done(ward_.CancelAdmission(admission.ContentID, &error_),
                        QStringLiteral("取消入院成功"));
        // ReadAdtEvent lets through only A01, A02, A03, A08, A11 and A13, so the event reaching
        // this line is A08.
        return Update(admission);
    }

private:
    bool Refused(int code, const QString& reason)
    {
        problem_ = Refusal(code, {}, reason);
        return false;
    }

    // The age at `admitted` from the sent birth date; none, with the problem,
    // for a birth after the admission.
    std::optional<AgeText> Age(const QDateTime& admitted)
    {
        const std::optional<AgeText> age = AgeAtAdmission(event_.birthDate, admitted.date());
        if (!age)
            problem_ = Refusal(hl7error::DataType, QStringLiteral("PID^1^7"),
                               QStringLiteral("出生日期晚于入院时间"));
        return age;
    }

    // The answer's text when the ward did it, its refusal when it did not.
    bool Done(bool done, const QString& text)
    {
        if (!done) {
            problem_ = WardProblem(ward_.refusal(), error_);
            return false;
        }
        // For A03 with admission number 12345 the text is "办理病人出院成功：住院号12345".
        outcome_.text = text + QStringLiteral("：住院号%1").arg(event_.serialNumber);
        return true;
    }

    // The sent section, if any, as the ward spells it.
    bool Section(QString& section)
    {
        // With no section sent, `section` keeps its value: the stored section for an update. A01
        // and A02 always carry one, because ReadAdtEvent requires it.
        return event_.section.isEmpty() || WardSection(db_, event_.section, section, &error_) ||
               DatabaseFailed(error_, problem_);
    }

    bool Admit()
    {
        const std::optional<AgeText> age = Age(event_.admitted);
        if (!age)
            return false;
        // The sex is dereferenced without a check because ReadPatient sets it for every A01 or
        // refuses the message; the section is filled in by Section below.
        PatientRegistration patient{event_.serialNumber, event_.name, *event_.sex, age->Age,
                                    age->AgeUnit,        {},          event_.bed,  event_.admitted};
        return Section(patient.InHospitalSection) &&
               Done(ward_.Register(patient, outcome_.patientId, &error_),
                    QStringLiteral("病人信息登记成功"));
    }

    bool Transfer(const Admission& admission)
    {
        QString section;
        return Section(section) &&
               Done(ward_.Transfer(admission.ContentID, section, event_.bed, &error_),
                    QStringLiteral("病人转科转床成功"));
    }

    bool Update(const Admission& admission)
    {
        // Starts from the stored registration, so every field the A08 leaves empty keeps its
        // stored value.
        PatientRegistration patient = admission.registration;
        const auto take = [](QString& stored, const QString& sent) {
            if (!sent.isEmpty())
                stored = sent;
        };
        take(patient.Name, event_.name);
        take(patient.Sex, event_.sex.value_or(QString()));
        take(patient.BedNo, event_.bed);
        // A new admission time is applied before the age is computed, so a recomputed age is taken
        // at that new time.
        if (event_.admitted.isValid())
            patient.InHospitalDate = event_.admitted;
        // The age changes only when a birth date is sent; a new admission time alone leaves the
        // stored age as it is.
        if (event_.birthDate.isValid()) {
            const std::optional<AgeText> age = Age(patient.InHospitalDate);
            if (!age)
                return false;
            patient.Age = age->Age;
            patient.AgeUnit = age->AgeUnit;
        }
        return Section(patient.InHospitalSection) &&
               Done(ward_.Change(admission.ContentID, patient, &error_),
                    QStringLiteral("病人信息修改成功"));
    }

    Database& db_;
    WardService ward_;
    const AdtEvent& event_;
    AdtOutcome& outcome_;
    Hl7Problem& problem_;
    QString error_;
};

} // namespace

QString AdtOperator()
{
    return QStringLiteral("HL7");
}

bool ApplyAdtEvent(Database& db, const AdtEvent& event, AdtOutcome& outcome, Hl7Problem& problem)
{
    return EventApplier(db, event, outcome, problem).Apply();
}

} // namespace kelvaro
