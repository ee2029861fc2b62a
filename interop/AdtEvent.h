#pragma once
#include "interop/Hl7Message.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace kelvaro
{

// Where the site's admission number (住院号) comes in: the visit number
// PV1-19, or the patient identifier PID-3 (its first repetition).
enum class AdmissionNumberField { Pv1_19, Pid_3 };

// What one ADT message asks of the ward, read and checked. Texts that the
// message leaves empty are empty, dates invalid and the sex none: an A08
// changes only what it carries.
struct AdtEvent {
    QString event; // "A01", "A02", "A03", "A08", "A11" or "A13"
    QString serialNumber;
    QString name;
    std::optional<QString> sex;
    QDate birthDate;
    QString section, bed;
    QDateTime admitted, discharged;
};

// The events the ward applies.
bool IsAppliedAdtEvent(const QString& event);

// False with the problem for the ACK when the message is no ADT message the
// ward applies, or misses or garbles what its event needs.
bool ReadAdtEvent(const Hl7Message& message, AdmissionNumberField numberField, AdtEvent& event,
                  Hl7Problem& problem);

} // namespace kelvaro
