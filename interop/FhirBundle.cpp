/*
 * Builds a FHIR transaction Bundle for one admission's vital signs: a Patient, an Encounter and
 * one entry for each observation VitalSignObservations returns. Entries refer to each other
 * through fresh urn:uuid fullUrls made on each call, which the server resolves when it processes
 * the transaction. Patient and Encounter are conditional creates keyed on the admission-number
 * identifier, so sending a bundle again for the same admission does not create them twice, while
 * observations are always posted.
 */
#include "interop/FhirBundle.h"

#include "interop/FhirVitalSigns.h"

#include <QJsonArray>
#include <QUuid>

namespace kelvaro
{

// One identifier system serves the Patient and Encounter identifiers and the ifNoneExist searches,
// so these must stay the same value.
const QString AdmissionNumberSystem = QStringLiteral("urn:kelvaro:admission-number");

namespace
{

QString NewUrl()
{
    // A new UUID on each call, so no two entries or bundles share a fullUrl.
    return QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString Gender(const QString& sex)
{
    // The ward's sex texts map to FHIR administrative gender; any other text, including an empty
    // one, gives "unknown".
    if (sex == u"男")
        return QStringLiteral("male");
    if (sex == u"女")
        return QStringLiteral("female");
    if (sex == u"其他")
        return QStringLiteral("other");
    return QStringLiteral("unknown");
}

QJsonObject Reference(const QString& url)
{
    return {{QStringLiteral("reference"), url}};
}

QJsonArray AdmissionIdentifier(const QString& serialNumber)
{
    return {QJsonObject{{QStringLiteral("use"), QStringLiteral("usual")},
                        {QStringLiteral("type"),
                         Concept(QStringLiteral("http://terminology.hl7.org/CodeSystem/v2-0203"),
                                 QStringLiteral("MR"), QStringLiteral("Medical record number"),
                                 QStringLiteral("住院号"))},
                        {QStringLiteral("system"), AdmissionNumberSystem},
                        {QStringLiteral("value"), serialNumber}}};
}

QJsonObject PatientResource(const FhirAdmission& a)
{
    return {{QStringLiteral("resourceType"), QStringLiteral("Patient")},
            {QStringLiteral("identifier"), AdmissionIdentifier(a.serialNumber)},
            {QStringLiteral("name"), QJsonArray{QJsonObject{{QStringLiteral("text"), a.name}}}},
            {QStringLiteral("gender"), Gender(a.sex)}};
}

QJsonObject Place(const QString& name, const QString& code, const QString& display,
                  const QString& status)
{
    return {{QStringLiteral("location"), QJsonObject{{QStringLiteral("display"), name}}},
            {QStringLiteral("status"), status},
            {QStringLiteral("physicalType"),
             Concept(QStringLiteral("http://terminology.hl7.org/CodeSystem/location-physical-type"),
                     code, display)}};
}

QJsonObject EncounterResource(const FhirAdmission& a, const QString& patientUrl)
{
    // An invalid discharge time means the stay is still open: in-progress, locations active, and a
    // period with no end.
    const bool finished = a.discharged.isValid();
    QJsonObject period{{QStringLiteral("start"), FhirDateTime(a.admitted)}};
    if (finished)
        period.insert(QStringLiteral("end"), FhirDateTime(a.discharged));
    const QString placeStatus = finished ? QStringLiteral("completed") : QStringLiteral("active");
    return {
        {QStringLiteral("resourceType"), QStringLiteral("Encounter")},
        {QStringLiteral("identifier"), AdmissionIdentifier(a.serialNumber)},
        {QStringLiteral("status"),
         finished ? QStringLiteral("finished") : QStringLiteral("in-progress")},
        {QStringLiteral("class"),
         QJsonObject{{QStringLiteral("system"),
                      QStringLiteral("http://terminology.hl7.org/CodeSystem/v3-ActCode")},
                     {QStringLiteral("code"), QStringLiteral("IMP")},
                     {QStringLiteral("display"), QStringLiteral("inpatient encounter")}}},
        {QStringLiteral("subject"), Reference(patientUrl)},
        {QStringLiteral("period"), period},
        {QStringLiteral("location"),
         QJsonArray{Place(a.section, QStringLiteral("wa"), QStringLiteral("Ward"), placeStatus),
                    Place(a.bed, QStringLiteral("bd"), QStringLiteral("Bed"), placeStatus)}},
    };
}

// A transaction entry that makes the resource; the patient and the encounter
// only when no resource with the admission number is there yet.
QJsonObject Entry(const QString& url, const QJsonObject& resource, const QString& serialNumber = {})
{
    // The POST target is the resource's type, for example "Patient".
    QJsonObject request{{QStringLiteral("method"), QStringLiteral("POST")},
                        {QStringLiteral("url"), resource.value(QStringLiteral("resourceType"))}};
    // Applied only when an admission number is passed; with an empty admission number even the
    // Patient and Encounter are created unconditionally.
    if (!serialNumber.isEmpty())
        request.insert(QStringLiteral("ifNoneExist"),
                       QStringLiteral("identifier=") + AdmissionNumberSystem + u'|' + serialNumber);
    return {{QStringLiteral("fullUrl"), url},
            {QStringLiteral("resource"), resource},
            {QStringLiteral("request"), request}};
}

} // namespace

QJsonObject VitalSignsBundle(const FhirAdmission& admission, const TemperatureDataMap& days,
                             int startHour)
{
    const QString patientUrl = NewUrl();
    const QString encounterUrl = NewUrl();
    QJsonArray entries{
        Entry(patientUrl, PatientResource(admission), admission.serialNumber),
        Entry(encounterUrl, EncounterResource(admission, patientUrl), admission.serialNumber)};
    // Each observation gets its own fresh fullUrl and is created without a condition.
    for (const QJsonValue& observation :
         VitalSignObservations(days, startHour, patientUrl, encounterUrl))
        entries.append(Entry(NewUrl(), observation.toObject()));
    return {{QStringLiteral("resourceType"), QStringLiteral("Bundle")},
            {QStringLiteral("type"), QStringLiteral("transaction")},
            {QStringLiteral("entry"), entries}};
}

} // namespace kelvaro
