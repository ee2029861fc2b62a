#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelvaro
{

// Why a message is not applied, for the ACK: MSA-1 "AE" (understood but not
// applied) or "AR" (not taken at all), the HL7 error code of table 0357, where
// (ERR-2, "PV1^1^19") and the reason for the people at both ends.
struct Hl7Problem {
    QString ackCode;
    int errorCode = 0;
    QString location;
    QString reason;
};

// HL7 error codes (table 0357) the interface answers with.
namespace hl7error
{
constexpr int SegmentSequence = 100;
constexpr int RequiredFieldMissing = 101;
constexpr int DataType = 102;
constexpr int TableValueNotFound = 103;
constexpr int UnsupportedMessageType = 200;
constexpr int UnsupportedEventCode = 201;
constexpr int UnsupportedVersion = 203;
constexpr int UnknownKey = 204;
constexpr int DuplicateKey = 205;
constexpr int RecordLocked = 206;
constexpr int ApplicationInternal = 207;
} // namespace hl7error

// Messages larger than this are refused unread, with this problem.
constexpr qsizetype MaxHl7MessageBytes = 1024 * 1024;
Hl7Problem MessageTooLarge();

// One HL7 v2 message in ER7 form, decoded to text and split into segments and
// fields. Values come back as the text they stand for: first repetition,
// escape sequences resolved, outer blanks trimmed, the HL7 null "" empty.
class Hl7Message
{
public:
    // Reads `bytes` as one message: segments separated by CR, LF or CRLF,
    // text in UTF-8 or GB18030 as MSH-18 says. False with the problem when it
    // is no readable message.
    bool Read(const QByteArray& bytes, Hl7Problem& problem);

    // SEG-field.component.subcomponent, counted from 1 as HL7 counts them.
    QString Value(const QString& segment, int field, int component = 1, int subcomponent = 1) const;
    bool HasSegment(const QString& segment) const;
    // The character set label of MSH-18 as sent, and whether it is GB18030.
    QString CharsetLabel() const { return Value(QStringLiteral("MSH"), 18); }
    bool IsGb18030() const { return gb18030_; }
    // The text with MSH-7 (the time it was sent) left out: the same message
    // sent again reads the same.
    QString TextWithoutSendTime() const;

private:
    bool SplitSegments(const QString& text, Hl7Problem& problem);
    const QStringList* FindSegment(const QString& name) const;
    QString Unescape(const QString& text) const;

    QList<QStringList> segments_; // each segment's fields; MSH-n is at index n - 1
    QChar field_ = u'|', component_ = u'^', repetition_ = u'~', escape_ = u'\\',
          subcomponent_ = u'&';
    bool gb18030_ = false;
};

// The messages of a file: each begins with an MSH segment; batch and file
// header and trailer segments are left out.
QList<QByteArray> SplitHl7Messages(const QByteArray& bytes);

// `text` for an HL7 field written with the delimiters |^~\&.
QString Hl7Escaped(const QString& text);

} // namespace kelvaro
