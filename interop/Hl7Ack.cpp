/*
 * Builds HL7 v2 acknowledgements. The answered message's header comes from a parsed Hl7Message, or
 * from a raw scan of its first segment when the bytes are unreadable. AckBytes then writes an MSH
 * that swaps sender and receiver, an MSA echoing the control id and, when there is a problem, an
 * ERR segment. Echoed values pass through Hl7Escaped. The output is GB18030 only on the wire for a
 * GB18030 message, and UTF-8 otherwise.
 */
#include "interop/Hl7Ack.h"

#include "interop/Hl7Time.h"

#include <QStringEncoder>
#include <QUuid>

namespace kelvaro
{

namespace
{

const QString ThisApplication = QStringLiteral("KELVARO");

QString Field(const QString& text)
{
    return Hl7Escaped(text);
}

QString HeaderSegment(const Hl7AckHeader& h, const QString& charset, const QDateTime& now)
{
    // Id128 gives the UUID as 32 hex digits without braces; the first 20, upper-cased, become
    // MSH-10, the ACK's own control id.
    const QString id = QUuid::createUuid().toString(QUuid::Id128).left(20).toUpper();
    // The first element holds MSH-1 and MSH-2. The answered message's receiver becomes MSH-3/4,
    // with ThisApplication if it named none, and its sender becomes MSH-5/6. Five empty strings
    // fill MSH-13 to MSH-17, so the charset lands in MSH-18.
    const QStringList fields = {
        QStringLiteral("MSH|^~\\&"),
        Field(h.receivingApplication.isEmpty() ? ThisApplication : h.receivingApplication),
        Field(h.receivingFacility),
        Field(h.sendingApplication),
        Field(h.sendingFacility),
        Hl7DateTime(now),
        QString(),
        QStringLiteral("ACK^") + Field(h.event) + QStringLiteral("^ACK"),
        id,
        Field(h.processingId.isEmpty() ? QStringLiteral("P") : h.processingId),
        Field(h.version.isEmpty() ? QStringLiteral("2.5") : h.version),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        Field(charset),
    };
    return fields.join(u'|');
}

QString ErrorSegment(const Hl7Problem& p)
{
    static const std::pair<int, const char*> names[] = {
        {hl7error::SegmentSequence, "Segment sequence error"},
        {hl7error::RequiredFieldMissing, "Required field missing"},
        {hl7error::DataType, "Data type error"},
        {hl7error::TableValueNotFound, "Table value not found"},
        {hl7error::UnsupportedMessageType, "Unsupported message type"},
        {hl7error::UnsupportedEventCode, "Unsupported event code"},
        {hl7error::UnsupportedVersion, "Unsupported version id"},
        {hl7error::UnknownKey, "Unknown key identifier"},
        {hl7error::DuplicateKey, "Duplicate key identifier"},
        {hl7error::ApplicationInternal, "Application internal error"},
    };
    QString name;
    for (const auto& [code, text] : names) {
        // A code not in the table leaves the name in ERR-3 empty.
        if (code == p.errorCode)
            name = QLatin1String(text);
    }
    // ERR-2 is a location of components: its ^ stay delimiters.
    return QStringLiteral("ERR||%1|%2^%3^HL70357|E||||%4")
        .arg(p.location, QString::number(p.errorCode), name, Field(p.reason));
}

} // namespace

Hl7AckHeader AckHeaderOf(const Hl7Message& m)
{
    const QString msh = QStringLiteral("MSH");
    return {m.Value(msh, 3),  m.Value(msh, 4),  m.Value(msh, 5),  m.Value(msh, 6),
            m.Value(msh, 10), m.Value(msh, 11), m.Value(msh, 12), m.Value(msh, 9, 2),
            m.CharsetLabel(), m.IsGb18030()};
}

Hl7AckHeader AckHeaderOfBytes(const QByteArray& bytes)
{
    // Only the first segment is scanned, up to the first CR or at most 4096 bytes; anything not
    // starting with MSH, or shorter than 8 bytes, gives an empty header. The byte after MSH is the
    // field separator, and MSH-2's first byte is the component separator, '^' if absent. Split
    // index n-1 holds MSH-n, so in MSH|^~\&|LAB, field(3) is LAB.
    const qsizetype end = bytes.indexOf('\r');
    const QByteArray first = bytes.left(end < 0 ? 4096 : end);
    if (!first.startsWith("MSH") || first.size() < 8)
        return {};
    const QList<QByteArray> fields = first.split(first.at(3));
    const char component = fields.at(1).isEmpty() ? '^' : fields.at(1).at(0);
    const auto field = [&fields, component](int n, int part = 1) {
        const QList<QByteArray> parts =
            n - 1 < fields.size() ? fields.at(n - 1).split(component) : QList<QByteArray>();
        return part <= parts.size() ? QString::fromLatin1(parts.at(part - 1)) : QString();
    };
    return {field(3),  field(4),  field(5),    field(6), field(10),
            field(11), field(12), field(9, 2), {},       false};
}

QByteArray AckBytes(const Hl7AckHeader& header, const Hl7Answer& answer, AckForm form,
                    const QDateTime& now)
{
    // GB18030 is kept only on the wire, and then the echoed charset is the label exactly as sent.
    const bool gb18030 = form == AckForm::Wire && header.gb18030;
    QStringList segments = {
        HeaderSegment(header, gb18030 ? header.charsetLabel : QStringLiteral("UNICODE UTF-8"), now),
        QStringLiteral("MSA|%1|%2|%3")
            .arg(answer.code, Field(header.controlId), Field(answer.text)),
    };
    if (answer.problem)
        segments << ErrorSegment(*answer.problem);
    const QChar end = form == AckForm::Wire ? u'\r' : u'\n';
    const QString text = segments.join(end) + end;
    if (!gb18030)
        return text.toUtf8();
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

} // namespace kelvaro
