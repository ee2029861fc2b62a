/*
 * Receives raw ADT bytes or MLLP frames, parses each message, applies it at most once and builds
 * its acknowledgement and audit entry. Receive calls Read, which answers parse failures from
 * whatever header the bytes show, then Apply. Apply hashes the message, opens a transaction and
 * consults the record of applied control IDs both before applying and after any failure. Resends
 * thus get their first answer, and a control ID reused for different content is refused. The
 * record and the audit row of an applied message commit with the ward's changes; Receive audits
 * every other outcome afterwards.
 */
#include "interop/AdtReceiver.h"

#include "common/ConfigStore.h"
#include "common/ReportError.h"
#include "db/AdtMessages.h"
#include "db/AuditLog.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "interop/AdtApply.h"
#include "ward/WardService.h"

#include <QCryptographicHash>

namespace kelvaro
{

namespace
{

AdtReceipt Answered(const Hl7AckHeader& header, const QString& code, const QString& text,
                    const std::optional<Hl7Problem>& problem = std::nullopt)
{
    // The summary is event, control ID, ack code and text separated by spaces; an empty event is
    // shown as "?".
    const QString type = header.event.isEmpty() ? QStringLiteral("?") : header.event;
    return {header,
            {code, text, problem},
            QStringLiteral("%1 %2 %3 %4").arg(type, header.controlId, code, text)};
}

AdtReceipt Refused(const Hl7AckHeader& header, const Hl7Problem& problem)
{
    // The ack code comes from the problem, so the AR of header checks and the AE of content checks
    // pass through unchanged.
    return Answered(header, problem.ackCode, problem.reason, problem);
}

AdtReceipt DatabaseFailed(const Hl7AckHeader& header, const QString& error)
{
    return Refused(header, {QStringLiteral("AE"),
                            hl7error::ApplicationInternal,
                            {},
                            QStringLiteral("数据库错误：") + error});
}

AdtMessageKey KeyOf(const Hl7AckHeader& header)
{
    // A control ID is keyed together with the sending application and facility, so the same ID
    // from another sender is a separate message.
    return {header.sendingApplication, header.sendingFacility, header.controlId};
}

AuditEntry AuditOf(const AdtReceipt& receipt, const QString& source)
{
    return {audit::AdtUser, audit::AdtMessage,
            QStringLiteral("%1；发送方 %2/%3；来自 %4")
                .arg(receipt.summary, receipt.header.sendingApplication,
                     receipt.header.sendingFacility, source)};
}

} // namespace

bool ReadAdtSettings(AdtSettings& settings, QString* error)
{
    // Case and surrounding spaces are ignored, so " pid-3 " selects PID-3, and a missing value
    // keeps PV1-19.
    const QString field =
        ReadConfig(QStringLiteral("BaseConfig|ADT"), QStringLiteral("AdmissionNumber"))
            .trimmed()
            .toUpper();
    if (field.isEmpty() || field == u"PV1-19") {
        settings.admissionNumber = AdmissionNumberField::Pv1_19;
    } else if (field == u"PID-3") {
        settings.admissionNumber = AdmissionNumberField::Pid_3;
    } else {
        return ReportError(QStringLiteral("AppConfig.xml：BaseConfig|ADT 的 AdmissionNumber "
                                          "须为 PV1-19 或 PID-3，而不是 %1")
                               .arg(field),
                           error);
    }
    return true;
}

AdtReceiver::AdtReceiver(Database& db, AdtSettings settings)
    : db_(db), settings_(std::move(settings)), repeats_([this](const QString& text, qint64 count) {
          AppendAuditOrLog(db_, {audit::AdtUser, audit::AdtMessage, CountedText(text, count)});
      })
{
}

bool AdtReceiver::Prepare(QString* error)
{
    return EnsureFirstUseTables(db_, error) && WardService(db_, AdtOperator()).Prepare(error);
}

AdtReceipt AdtReceiver::Receive(const QByteArray& bytes, const QString& source)
{
    const AdtReceipt receipt = Read(bytes, source);
    // Bytes with no message header are no message of anyone's: the listener's
    // log counts them, and a flood of them cannot flood the audit.
    const bool message = !receipt.header.event.isEmpty() || !receipt.header.controlId.isEmpty();
    // Repeats go to the per-minute counter. Applied messages were already audited in their
    // transaction, so only unapplied messages with a header are written here.
    if (receipt.repeat)
        repeats_.Add(source, AuditOf(receipt, source).detail);
    else if (!receipt.applied && message)
        AppendAuditOrLog(db_, AuditOf(receipt, source));
    return receipt;
}

AdtReceipt AdtReceiver::Receive(const MllpFrame& frame, const QString& source)
{
    if (!frame.oversized)
        return Receive(frame.bytes, source);
    // An oversized frame is answered from whatever header its kept bytes show, and is audited even
    // when there is no header, unlike Receive(bytes).
    const AdtReceipt receipt = Refused(AckHeaderOfBytes(frame.bytes), MessageTooLarge());
    AppendAuditOrLog(db_, AuditOf(receipt, source));
    return receipt;
}

AdtReceipt AdtReceiver::Read(const QByteArray& bytes, const QString& source)
{
    Hl7Message message;
    Hl7Problem problem;
    if (!message.Read(bytes, problem))
        return Refused(AckHeaderOfBytes(bytes), problem);
    const Hl7AckHeader header = AckHeaderOf(message);
    AdtEvent event;
    if (!ReadAdtEvent(message, settings_.admissionNumber, event, problem))
        return Refused(header, problem);
    return Apply(header, message, event, source);
}

AdtReceipt AdtReceiver::Apply(const Hl7AckHeader& header, const Hl7Message& message,
                              const AdtEvent& event, const QString& source)
{
    // The digest covers the text TextWithoutSendTime returns, so a resend gives the same digest
    // when it differs only in what that text omits.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(message.TextWithoutSendTime().toUtf8(), QCryptographicHash::Sha256)
            .toHex());
    QString error;
    if (!db_.Transaction(&error))
        return DatabaseFailed(header, error);
    AdtReceipt receipt;
    // The check runs inside the transaction. For both Applied and Unreadable, the answer
    // FindPrecedent prepared is returned after rolling back.
    if (FindPrecedent(header, digest, receipt) != Precedent::None) {
        db_.Rollback();
        return receipt;
    }
    AdtOutcome outcome;
    Hl7Problem problem;
    if (!ApplyAdtEvent(db_, event, outcome, problem)) {
        db_.Rollback();
        // What the refusal saw may be this very message, applied meanwhile by
        // another listener: it committed the record of its control ID with it.
        return FindPrecedent(header, digest, receipt) == Precedent::None ? Refused(header, problem)
                                                                         : receipt;
    }
    // The stored AA and text are what a later resend of the same message is answered with.
    const AppliedAdtMessage applied{KeyOf(header),
                                    QStringLiteral("ADT^") + event.event,
                                    digest,
                                    outcome.patientId,
                                    QStringLiteral("AA"),
                                    outcome.text,
                                    QDateTime::currentDateTime()};
    if (!RecordAppliedAdtMessage(db_, applied, &error)) {
        // Another workstation may have applied the same message meanwhile.
        db_.Rollback();
        return FindPrecedent(header, digest, receipt) == Precedent::None
                   ? DatabaseFailed(header, error)
                   : receipt;
    }
    receipt = Answered(header, QStringLiteral("AA"), outcome.text);
    // Only an applied message's audit row carries the patient id and admission number.
    AuditEntry entry = AuditOf(receipt, source);
    entry.patientId = outcome.patientId;
    entry.serialNumber = event.serialNumber;
    if (!AppendAudit(db_, entry, &error)) {
        db_.Rollback();
        return DatabaseFailed(header, error);
    }
    // After a failed commit, `applied` stays false, so Receive audits the failure separately.
    if (!db_.Commit(&error))
        return DatabaseFailed(header, error);
    receipt.applied = true;
    return receipt;
}

// An applied control ID answers AA for the same message again, AE for another
// message under that ID.
AdtReceiver::Precedent AdtReceiver::FindPrecedent(const Hl7AckHeader& header, const QString& digest,
                                                  AdtReceipt& answer)
{
    std::optional<AppliedAdtMessage> found;
    QString error;
    // An unreadable record gives AE as Unreadable, and Apply returns that answer just as it does
    // for Applied.
    if (!FindAppliedAdtMessage(db_, KeyOf(header), found, &error)) {
        answer = DatabaseFailed(header, error);
        return Precedent::Unreadable;
    }
    if (!found)
        return Precedent::None;
    const QString when = found->ReceivedDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The same key with another digest is AE DuplicateKey at MSH-10, naming the time of the first
    // use.
    if (found->Digest != digest) {
        answer = Refused(
            header, {QStringLiteral("AE"), hl7error::DuplicateKey, QStringLiteral("MSH^1^10"),
                     QStringLiteral("控制号%1已于%2用于另一条消息").arg(header.controlId, when)});
        return Precedent::Applied;
    }
    // The same digest returns the stored ack code and text with the first time prefixed, and is
    // flagged as a repeat so Receive counts it instead of auditing it alone.
    answer = Answered(header, found->AckCode,
                      QStringLiteral("重复消息，已于%1处理：").arg(when) + found->AckText);
    answer.repeat = true;
    return Precedent::Applied;
}

} // namespace kelvaro
