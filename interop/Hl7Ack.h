#pragma once
#include "interop/Hl7Message.h"

#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace kelvaro
{

// What an ACK echoes of the message it answers.
struct Hl7AckHeader {
    QString sendingApplication, sendingFacility, receivingApplication, receivingFacility;
    QString controlId, processingId, version, event;
    QString charsetLabel; // MSH-18 as sent
    bool gb18030 = false;
};
Hl7AckHeader AckHeaderOf(const Hl7Message& message);
// As much of the header as the first segment of bytes that are no readable
// message gives, so that the sender can still match the ACK to its message.
Hl7AckHeader AckHeaderOfBytes(const QByteArray& bytes);

// The answer: MSA-1 "AA", "AE" or "AR", MSA-3's text and, unless accepted,
// the problem for the ERR segment.
struct Hl7Answer {
    QString code;
    QString text;
    std::optional<Hl7Problem> problem;
};

// On the wire an ACK goes in the message's own character set with each
// segment ended by CR; on a terminal in UTF-8 with LF.
enum class AckForm { Wire, Terminal };

QByteArray AckBytes(const Hl7AckHeader& header, const Hl7Answer& answer, AckForm form,
                    const QDateTime& now = QDateTime::currentDateTime());

} // namespace kelvaro
