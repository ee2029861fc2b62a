/*
 * Parses an HL7 v2 message from raw bytes. Read decodes the bytes strictly as UTF-8, or else as
 * GB18030. SplitSegments reads the delimiters from MSH and splits every segment into fields, and
 * Read then checks the text against the charset that MSH-18 declares. Value and Unescape read the
 * stored segments with the delimiters found. Every rejection is an Hl7Problem marked AR, with an
 * HL7 error code and location.
 */
#include "interop/Hl7Message.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace kelvaro
{

namespace
{

enum class Charset { Utf8, Gb18030, Unknown };

// MSH-18 as table 0211 and common practice spell it; none means ASCII, which
// UTF-8 reads as well.
Charset CharsetOf(const QString& label)
{
    // Case, spaces, underscores and hyphens are ignored: 'UNICODE UTF-8' becomes UNICODEUTF8, and
    // 'GB 18030-2000' becomes GB180302000, which starts with GB18030.
    const QString name = label.toUpper().remove(QRegularExpression(QStringLiteral("[\\s_-]")));
    if (name.isEmpty() || name == u"ASCII" || name == u"UNICODEUTF8" || name == u"UTF8")
        return Charset::Utf8;
    if (name.startsWith(u"GB18030") || name == u"GBK" || name == u"GB2312" || name == u"ISOIR58")
        return Charset::Gb18030;
    return Charset::Unknown;
}

bool DecodeStrictly(const char* charset, const QByteArray& bytes, QString& text)
{
    // Decodes the whole buffer at once; hasError catches any invalid byte sequence, and isValid
    // fails if the codec is not available.
    QStringDecoder decoder(charset, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    return decoder.isValid() && !decoder.hasError();
}

bool IsDelimiter(QChar c)
{
    return !c.isLetterOrNumber() && !c.isSpace() && c != u'\r' && c != u'\n';
}

Hl7Problem Rejected(int code, const QString& location, const QString& reason)
{
    return {QStringLiteral("AR"), code, location, reason};
}

const QRegularExpression& LineBreak()
{
    static const QRegularExpression pattern(QStringLiteral("\r\n|\r|\n"));
    return pattern;
}

} // namespace

Hl7Problem MessageTooLarge()
{
    return Rejected(hl7error::ApplicationInternal, {}, QStringLiteral("消息大于 1 MiB，不予处理"));
}

bool Hl7Message::Read(const QByteArray& bytes, Hl7Problem& problem)
{
    segments_.clear();
    gb18030_ = false;
    if (bytes.size() > MaxHl7MessageBytes) {
        problem = MessageTooLarge();
        return false;
    }
    QString text;
    // UTF-8 is tried first, and GB18030 only when the bytes are not valid UTF-8; either way the
    // text is split once so that MSH-18 can be read.
    const bool utf8 = DecodeStrictly("UTF-8", bytes, text);
    if (!utf8 && !DecodeStrictly("GB18030", bytes, text)) {
        problem = Rejected(hl7error::DataType, QStringLiteral("MSH^1^18"),
                           QStringLiteral("消息文本既不是UTF-8也不是GB18030"));
        return false;
    }
    if (!SplitSegments(text, problem))
        return false;
    const Charset charset = CharsetOf(CharsetLabel());
    if (charset == Charset::Unknown) {
        problem =
            Rejected(hl7error::TableValueNotFound, QStringLiteral("MSH^1^18"),
                     QStringLiteral("不支持的字符集 %1（可用 UNICODE UTF-8 或 GB 18030-2000）")
                         .arg(CharsetLabel()));
        return false;
    }
    // MSH-18 decides which decoding stands: a message declared UTF-8 whose bytes are not valid
    // UTF-8 is rejected, not kept in its GB18030 reading.
    if (charset == Charset::Utf8 && !utf8) {
        problem = Rejected(hl7error::DataType, QStringLiteral("MSH^1^18"),
                           QStringLiteral("消息文本不是MSH-18所说的UTF-8"));
        return false;
    }
    if (charset == Charset::Gb18030 && utf8) {
        // Plain ASCII reads alike in both; anything else is read again as declared.
        if (!DecodeStrictly("GB18030", bytes, text)) {
            problem = Rejected(hl7error::DataType, QStringLiteral("MSH^1^18"),
                               QStringLiteral("消息文本不是MSH-18所说的GB18030"));
            return false;
        }
        // Segments are split again from the re-decoded text, since non-ASCII bytes that are valid
        // UTF-8 decode to other characters in GB18030.
        if (!SplitSegments(text, problem))
            return false;
    }
    gb18030_ = charset == Charset::Gb18030;
    return true;
}

bool Hl7Message::SplitSegments(const QString& text, Hl7Problem& problem)
{
    segments_.clear();
    // CR, LF and CRLF all end a segment, and blank lines are dropped. The first line needs at
    // least 8 characters, as in MSH|^~\&.
    QStringList lines = text.split(LineBreak(), Qt::SkipEmptyParts);
    if (lines.isEmpty() || !lines.first().startsWith(QLatin1String("MSH")) ||
        lines.first().size() < 8) {
        problem = Rejected(hl7error::SegmentSequence, QStringLiteral("MSH"),
                           QStringLiteral("消息不以MSH段开始"));
        return false;
    }
    const QString& header = lines.first();
    field_ = header.at(3);
    const qsizetype end = header.indexOf(field_, 4);
    const QString encoding = header.mid(4, end < 0 ? -1 : end - 4);
    // MSH-2 must have 4 or 5 characters, each a symbol that differs from the field separator and
    // from the others: '|' with '^~\&' passes, '|' with '^^\&' fails.
    bool distinct = IsDelimiter(field_) && (encoding.size() == 4 || encoding.size() == 5);
    for (qsizetype i = 0; distinct && i < encoding.size(); ++i)
        distinct = IsDelimiter(encoding.at(i)) && encoding.at(i) != field_ &&
                   encoding.indexOf(encoding.at(i), i + 1) < 0;
    if (!distinct) {
        problem = Rejected(hl7error::DataType, QStringLiteral("MSH^1^2"),
                           QStringLiteral("分隔符错误：MSH-1和MSH-2应为各不相同的符号，如 |^~\\&"));
        return false;
    }
    component_ = encoding.at(0);
    repetition_ = encoding.at(1);
    escape_ = encoding.at(2);
    subcomponent_ = encoding.at(3);
    // A segment name is an uppercase letter followed by two uppercase letters or digits, as in PID
    // or ZU1; on a bad one, the segments already split are discarded.
    static const QRegularExpression name(QStringLiteral("^[A-Z][A-Z0-9]{2}$"));
    for (const QString& line : lines) {
        // For MSH, fields[1] is MSH-2, because the separator itself is MSH-1; for other segments,
        // fields[n] is field n.
        QStringList fields = line.split(field_);
        if (!name.match(fields.first()).hasMatch()) {
            problem = Rejected(hl7error::SegmentSequence, {},
                               QStringLiteral("无法识别的段：%1").arg(line.left(20)));
            segments_.clear();
            return false;
        }
        segments_.append(fields);
    }
    return true;
}

const QStringList* Hl7Message::FindSegment(const QString& name) const
{
    // Only the first segment of a given name is found, so a repeated segment is never reached
    // through this lookup.
    for (const QStringList& segment : segments_) {
        if (segment.first() == name)
            return &segment;
    }
    return nullptr;
}

bool Hl7Message::HasSegment(const QString& segment) const
{
    return FindSegment(segment) != nullptr;
}

QString Hl7Message::Value(const QString& segment, int field, int component, int subcomponent) const
{
    const QStringList* fields = FindSegment(segment);
    // MSH is offset by one: Value("MSH", 9, 2) reads fields[8], component 2, while Value("PID", 3)
    // reads fields[3].
    const int index = segment == u"MSH" ? field - 1 : field;
    if (!fields || index < 1 || index >= fields->size())
        return {};
    // MSH-2 holds the encoding characters themselves, so it is returned raw, without splitting or
    // unescaping.
    if (segment == u"MSH" && field == 2)
        return fields->at(index);
    // Only the first repetition is read; a component or subcomponent past the end yields empty
    // text.
    const QString value = fields->at(index)
                              .section(repetition_, 0, 0)
                              .section(component_, component - 1, component - 1)
                              .section(subcomponent_, subcomponent - 1, subcomponent - 1);
    const QString text = Unescape(value).trimmed();
    // The HL7 null value "" comes back empty, like an absent field.
    return text == u"\"\"" ? QString() : text;
}

// \F\ \S\ \T\ \R\ \E\ stand for the delimiters, \.br\ for a line break; other
// sequences (highlighting, hexadecimal data) carry nothing a chart keeps.
QString Hl7Message::Unescape(const QString& text) const
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        // An escape character with no closing one is copied as is.
        const qsizetype close = text.at(i) == escape_ ? text.indexOf(escape_, i + 1) : -1;
        if (close < 0) {
            out += text.at(i++);
            continue;
        }
        const QString sequence = text.mid(i + 1, close - i - 1);
        if (sequence == u"F")
            out += field_;
        else if (sequence == u"S")
            out += component_;
        else if (sequence == u"T")
            out += subcomponent_;
        else if (sequence == u"R")
            out += repetition_;
        else if (sequence == u"E")
            out += escape_;
        else if (sequence == u".br")
            out += u'\n';
        // Any other sequence is dropped together with its escape characters, so a\H\b gives ab.
        i = close + 1;
    }
    return out;
}

QString Hl7Message::TextWithoutSendTime() const
{
    QStringList lines;
    for (QStringList fields : segments_) {
        // fields[6] is MSH-7, the send time; clearing it leaves a text that differs between two
        // messages only where something else differs.
        if (fields.first() == u"MSH" && fields.size() > 6)
            fields[6].clear();
        lines << fields.join(field_);
    }
    return lines.join(u'\r');
}

QList<QByteArray> SplitHl7Messages(const QByteArray& bytes)
{
    static const QList<QByteArray> batchSegments = {"FHS", "BHS", "BTS", "FTS"};
    QList<QByteArray> messages;
    const QString lines = QString::fromLatin1(bytes); // one char a byte: offsets carry over
    for (const QString& line : lines.split(LineBreak(), Qt::SkipEmptyParts)) {
        const QByteArray segment = line.toLatin1();
        // Batch and file header and trailer segments are dropped. Each MSH starts a new message,
        // and lines before the first MSH form a message of their own. Segments are rejoined with
        // CR, whatever break they had.
        if (batchSegments.contains(segment.left(3)))
            continue;
        if (segment.startsWith("MSH") || messages.isEmpty())
            messages.append(segment);
        else
            messages.last() += '\r' + segment;
    }
    return messages;
}

QString Hl7Escaped(const QString& text)
{
    QString out;
    // Assumes the standard delimiters |^~\&; CR and LF become spaces, so no text can end a
    // segment.
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\E\\");
            break;
        case u'|':
            out += QStringLiteral("\\F\\");
            break;
        case u'^':
            out += QStringLiteral("\\S\\");
            break;
        case u'&':
            out += QStringLiteral("\\T\\");
            break;
        case u'~':
            out += QStringLiteral("\\R\\");
            break;
        case u'\r':
        case u'\n':
            out += u' ';
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace kelvaro
