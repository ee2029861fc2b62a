#include "interop/AdtApply.h"

#include "chart/ChartRow.h"
#include "common/ContentId.h"
#include "db/Admissions.h"
#include "db/Charts.h"
#include "db/PatientLifecycle.h"
#include "db/Sections.h"
#include "interop/PatientTexts.h"

namespace kelvaro
{

namespace
{

Hl7Problem Refusal(int code, const QString& location, const QString& reason)
{
    return {QStringLiteral("AE"), code, location, reason};
}

bool DatabaseFailed(const QString& error, Hl7Problem& problem)
{
    problem = Refusal(hl7error::ApplicationInternal, {}, QStringLiteral("数据库错误：") + error);
    return false;
}

// The section as the ward spells it; a section not yet known is added. The
// tree matches names exactly, so a name that differs only in letter case
// takes the stored spelling.
bool WardSection(Database& db, const QString& sent, QString& section, QString* error)
{
    QStringList names;
    if (!ReadSectionNames(db, names, error))
        return false;
    if (names.contains(sent)) {
        section = sent;
        return true;
    }
    for (const QString& name : names) {
        if (name.compare(sent, Qt::CaseInsensitive) == 0) {
            section = name;
            return true;
        }
    }
    section = sent;
    return AddSection(db, sent, error);
}

// Whether the patient's chart holds no day: no row, an empty document, or a
// document of this patient without days. One that cannot be read counts as
// holding data.
bool ChartIsEmpty(Database& db, const Admission& admission, bool& empty, QString* error)
{
    std::optional<QByteArray> document;
    if (!ReadChartDocument(db, admission.ContentID, document, error))
        return false;
    TemperatureDataMap days;
    empty = !document || document->isEmpty() ||
            (ReadStoredDocument(*document, admission.ContentID, admission.registration.SerialNumber,
                                days) != StoredDocument::Rejected &&
             days.empty());
    return true;
}

class EventApplier
{
public:
    EventApplier(Database& db, const AdtEvent& event, AdtOutcome& outcome, Hl7Problem& problem)
        : db_(db), event_(event), outcome_(outcome), problem_(problem)
    {
    }

    bool Apply()
    {
        std::vector<Admission> found;
        if (!FindAdmissionsBySerial(db_, event_.serialNumber, found, &error_))
            return DatabaseFailed(error_, problem_);
        if (found.size() > 1)
            return Refused(hl7error::DuplicateKey,
                           QStringLiteral("住院号%1属于多个病人").arg(event_.serialNumber));
        if (event_.event == u"A01")
            return found.empty() ? Admit()
                                 : Refused(hl7error::DuplicateKey,
                                           QStringLiteral("住院号已经占用，不能重复使用，请确认!"));
        if (found.empty())
            return Refused(hl7error::UnknownKey,
                           QStringLiteral("没有住院号为%1的病人").arg(event_.serialNumber));
        const Admission& admission = found.front();
        outcome_.patientId = admission.ContentID;
        if (event_.event == u"A02")
            return Transfer(admission);
        if (event_.event == u"A03")
            return Discharge(admission);
        if (event_.event == u"A13")
            return CancelDischarge(admission);
        if (event_.event == u"A11")
            return CancelAdmission(admission);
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

    bool Done(const QString& text)
    {
        outcome_.text = text + QStringLiteral("：住院号%1").arg(event_.serialNumber);
        return true;
    }

    bool Admit()
    {
        const std::optional<AgeText> age = Age(event_.admitted);
        if (!age)
            return false;
        PatientRegistration patient{event_.serialNumber, event_.name, *event_.sex, age->Age,
                                    age->AgeUnit,        {},          event_.bed,  event_.admitted};
        outcome_.patientId = NewContentID();
        if (outcome_.patientId.isEmpty())
            return DatabaseFailed(QStringLiteral("不能生成病人标识"), problem_);
        if (!WardSection(db_, event_.section, patient.InHospitalSection, &error_) ||
            !InsertPatient(db_, outcome_.patientId, patient, &error_))
            return DatabaseFailed(error_, problem_);
        return Done(QStringLiteral("病人信息登记成功"));
    }

    bool Transfer(const Admission& admission)
    {
        if (admission.CurrentStatus != kInHospital)
            return Refused(hl7error::ApplicationInternal,
                           QStringLiteral("病人已出院，不能转科转床"));
        PatientRegistration patient = admission.registration;
        patient.BedNo = event_.bed;
        return Store(admission, patient, QStringLiteral("病人转科转床成功"));
    }

    bool Update(const Admission& admission)
    {
        PatientRegistration patient = admission.registration;
        const auto take = [](QString& stored, const QString& sent) {
            if (!sent.isEmpty())
                stored = sent;
        };
        take(patient.Name, event_.name);
        take(patient.Sex, event_.sex.value_or(QString()));
        take(patient.BedNo, event_.bed);
        if (event_.admitted.isValid())
            patient.InHospitalDate = event_.admitted;
        if (event_.birthDate.isValid()) {
            const std::optional<AgeText> age = Age(patient.InHospitalDate);
            if (!age)
                return false;
            patient.Age = age->Age;
            patient.AgeUnit = age->AgeUnit;
        }
        return Store(admission, patient, QStringLiteral("病人信息修改成功"));
    }

    // The registration with the sent section, if any, as the ward spells it.
    bool Store(const Admission& admission, PatientRegistration& patient, const QString& done)
    {
        if (!event_.section.isEmpty() &&
            !WardSection(db_, event_.section, patient.InHospitalSection, &error_))
            return DatabaseFailed(error_, problem_);
        if (!UpdatePatient(db_, admission.ContentID, patient, &error_))
            return DatabaseFailed(error_, problem_);
        return Done(done);
    }

    bool Discharge(const Admission& admission)
    {
        if (admission.CurrentStatus != kInHospital)
            return Refused(hl7error::ApplicationInternal, QStringLiteral("病人已经出院"));
        if (event_.discharged < admission.registration.InHospitalDate) {
            problem_ = Refusal(hl7error::DataType, QStringLiteral("PV1^1^45"),
                               QStringLiteral("出院时间早于入院时间"));
            return false;
        }
        if (!DischargePatient(db_, admission.ContentID, event_.discharged, &error_))
            return DatabaseFailed(error_, problem_);
        return Done(QStringLiteral("办理病人出院成功"));
    }

    bool CancelDischarge(const Admission& admission)
    {
        if (admission.CurrentStatus != kDischarged)
            return Refused(hl7error::ApplicationInternal,
                           QStringLiteral("病人没有出院，不能出院回退"));
        if (!UndoDischarge(db_, admission.ContentID, &error_))
            return DatabaseFailed(error_, problem_);
        return Done(QStringLiteral("病人出院回退成功"));
    }

    bool CancelAdmission(const Admission& admission)
    {
        bool empty = false;
        if (!ChartIsEmpty(db_, admission, empty, &error_))
            return DatabaseFailed(error_, problem_);
        if (!empty)
            return Refused(hl7error::ApplicationInternal,
                           QStringLiteral("病人已有体温单数据，不能取消入院"));
        if (!DeletePatient(db_, admission.ContentID, &error_))
            return DatabaseFailed(error_, problem_);
        return Done(QStringLiteral("取消入院成功"));
    }

    Database& db_;
    const AdtEvent& event_;
    AdtOutcome& outcome_;
    Hl7Problem& problem_;
    QString error_;
};

} // namespace

bool ApplyAdtEvent(Database& db, const AdtEvent& event, AdtOutcome& outcome, Hl7Problem& problem)
{
    return EventApplier(db, event, outcome, problem).Apply();
}

} // namespace kelvaro
