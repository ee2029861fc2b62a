#pragma once
#include "db/Database.h"
#include "db/TableOnFirstUse.h"

#include <QDateTime>
#include <optional>

namespace kelvaro
{

// The HL7 messages a ward has applied (tblAdtMessage), so that a message sent
// again is answered without being applied twice, by any workstation.

// Who sent a message and its control ID (MSH-3, MSH-4, MSH-10): unique for
// every message of one sender.
struct AdtMessageKey {
    QString SendingApplication, SendingFacility, ControlID;
};

// What was applied and the answer given.
struct AppliedAdtMessage {
    AdtMessageKey key;
    QString MessageType; // "ADT^A01"
    QString Digest;      // of the message's text, to tell a resend from a reused ID
    QString PatientID;   // ContentID of the patient it changed
    QString AckCode, AckText;
    QDateTime ReceivedDate;
};

// The table and its unique key, as init-db makes them (and EnsureFirstUseTables
// in a database made before the interface existed).
TableDefinition AdtMessageTable(Engine engine);

bool FindAppliedAdtMessage(Database& db, const AdtMessageKey& key,
                           std::optional<AppliedAdtMessage>& found, QString* error = nullptr);
// Fails when the key is stored already (another workstation was quicker).
bool RecordAppliedAdtMessage(Database& db, const AppliedAdtMessage& message,
                             QString* error = nullptr);

} // namespace kelvaro
