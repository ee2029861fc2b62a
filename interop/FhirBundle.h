#pragma once
#include "model/TemperatureData.h"

#include <QDateTime>
#include <QJsonObject>

namespace kelvaro
{

// The stay a Bundle tells of.
struct FhirAdmission {
    QString serialNumber, name, sex, section, bed;
    QDateTime admitted;
    QDateTime discharged; // invalid while in hospital
};

// Identifiers of the admission number carry this system.
extern const QString AdmissionNumberSystem;

// One FHIR R4 Bundle of type transaction: the Patient (identifier = admission
// number, name, gender), the Encounter (the stay's period, section and bed)
// and the chart's vital signs (FhirVitalSigns.h), referring to each other
// through urn:uuid full URLs.
QJsonObject VitalSignsBundle(const FhirAdmission& admission, const TemperatureDataMap& days,
                             int startHour);

} // namespace kelvaro
