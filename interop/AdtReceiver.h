#pragma once
#include "interop/AdtEvent.h"
#include "interop/Hl7Ack.h"
#include "interop/MinuteCounts.h"
#include "interop/MllpFramer.h"

namespace kelvaro
{

class Database;

// How a site's ADT messages are read: where the admission number comes in
// (AppConfig.xml, attribute AdmissionNumber of BaseConfig|ADT: "PV1-19", the
// default, or "PID-3").
struct AdtSettings {
    AdmissionNumberField admissionNumber = AdmissionNumberField::Pv1_19;
};
// The settings of the program home; false with the reason when the
// configured field is neither of the two.
bool ReadAdtSettings(AdtSettings& settings, QString* error = nullptr);

// The answer to one message, and a line for the log.
struct AdtReceipt {
    Hl7AckHeader header;
    Hl7Answer answer;
    QString summary;
    bool applied = false; // the message changed the ward's data now (not a resend)
    bool repeat = false;  // the same message again, answered as the first time
};

// Applies ADT messages to one database. Each message is applied in one
// transaction together with the record of its control ID, so that it takes
// effect whole or not at all and only once: the same message sent again is
// answered AA again without being applied; another message under a control ID
// already used is refused. Every message is audited under the user "ADT" with
// its sender (MSH-3, MSH-4) and where it came from: an applied one in its own
// transaction, any other after its answer (bytes without a message header
// are not audited), and the repeats from one source (a connection, a file)
// as one row a minute with their count.
class AdtReceiver
{
public:
    AdtReceiver(Database& db, AdtSettings settings);

    // Makes the tables of applied messages and of the audit when the database
    // has none yet, and prepares the ward service (WardService::Prepare).
    bool Prepare(QString* error = nullptr);
    // `source` says where the message came from: the peer's address, a file.
    AdtReceipt Receive(const QByteArray& bytes, const QString& source);
    // A frame of MLLP: one too large was not kept whole and is refused.
    AdtReceipt Receive(const MllpFrame& frame, const QString& source);

private:
    AdtReceipt Read(const QByteArray& bytes, const QString& source);
    AdtReceipt Apply(const Hl7AckHeader& header, const Hl7Message& message, const AdtEvent& event,
                     const QString& source);
    // What the record of applied messages says of a control ID.
    enum class Precedent {
        None,      // not applied before
        Applied,   // applied before: `answer` is the answer it has now
        Unreadable // the record cannot be read: `answer` says so (AE)
    };
    Precedent FindPrecedent(const Hl7AckHeader& header, const QString& digest, AdtReceipt& answer);

    Database& db_;
    AdtSettings settings_;
    MinuteCounts repeats_;
};

} // namespace kelvaro
