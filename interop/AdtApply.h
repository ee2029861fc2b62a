#pragma once
#include "interop/AdtEvent.h"

namespace kelvaro
{

class Database;

// What an applied event did: the patient it changed and the text for MSA-3.
struct AdtOutcome {
    QString patientId;
    QString text;
};

// Applies `event` through the ward service (ward/WardService), as the ward's
// own registration, transfer, discharge and deletion, inside the transaction
// the caller holds. False with the problem for the ACK (AE) when the ward
// refuses it or the database fails; the caller then rolls back.
bool ApplyAdtEvent(Database& db, const AdtEvent& event, AdtOutcome& outcome, Hl7Problem& problem);

// Whom the ward service records for what the hospital system changes; the
// access audit names the interface itself, audit::AdtUser.
QString AdtOperator();

} // namespace kelvaro
