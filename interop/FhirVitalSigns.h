#pragma once
#include "model/TemperatureData.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace kelvaro
{

// The chart's vital signs as FHIR R4 Observations of the vital-signs profiles:
// one per recorded value, LOINC codes, UCUM units, each referring to the
// patient and the encounter by the given URLs. A value kept as a word (不升,
// 卧床) becomes a data-absent reason with the word as a note, never a number.
//
// A slot's value is timed at the slot's hour counted from the start of its
// day: slot i of day D at D 00:00 + (startHour + 4·i) hours, so that with a
// late start hour the later slots fall on the night after D (24 o'clock of D
// is 00:00 of the next day). Daily values carry the day (weight) or its half
// (morning and afternoon blood pressure).
QJsonArray VitalSignObservations(const TemperatureDataMap& days, int startHour,
                                 const QString& patientUrl, const QString& encounterUrl);

// A FHIR dateTime to the second with the offset of its time zone:
// 2015-03-07T08:05:09+08:00.
QString FhirDateTime(const QDateTime& when);

// A CodeableConcept of one coding, with the text the chart shows.
QJsonObject Concept(const QString& system, const QString& code, const QString& display,
                    const QString& text = {});

} // namespace kelvaro
