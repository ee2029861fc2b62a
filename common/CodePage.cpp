#include "common/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace kelvaro
{

namespace
{

bool IsAscii(QChar c)
{
    return c.unicode() < 0x80;
}

// Where the run of characters that are all ASCII, or all not, ends. A high
// surrogate without its partner takes the character after it along, so that
// the converter marks it as it does inside a longer text.
qsizetype RunEnd(const QString& text, qsizetype start)
{
    const ushort* units = text.utf16();
    const bool ascii = units[start] < 0x80;
    qsizetype end = start + 1;
    while (end < text.size() && (units[end] < 0x80) == ascii)
        ++end;
    if (!ascii && end < text.size() && QChar::isHighSurrogate(units[end - 1]))
        ++end;
    return end;
}

// Where the run of ASCII bytes, or of whole characters beyond ASCII, ends;
// a character cut off or no GB18030 at all ends a run of its own.
qsizetype ByteRunEnd(const QByteArray& bytes, qsizetype start)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    qsizetype end = start;
    if (data[start] < 0x80) {
        while (end < bytes.size() && data[end] < 0x80)
            ++end;
        return end;
    }
    while (end < bytes.size() && data[end] >= 0x80) {
        const int length = CodePageCharLength(data + end, bytes.size() - end);
        if (length <= 0)
            return end == start ? bytes.size() : end;
        end += length;
    }
    return end;
}

} // namespace

// ASCII stands for itself in the code page; only the other characters go
// through the converter, which is far slower. The converters reserve room
// for the longest possible result; a chart document keeps only what it uses.
QByteArray ToCodePage(const QString& text)
{
    QStringEncoder encoder(CodePageName, QStringEncoder::Flag::Stateless);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype start = 0, end = 0; start < text.size(); start = end) {
        end = RunEnd(text, start);
        const QStringView run = QStringView(text).sliced(start, end - start);
        if (IsAscii(run.front())) {
            const qsizetype at = bytes.size();
            bytes.resize(at + run.size());
            std::copy(run.utf16(), run.utf16() + run.size(), bytes.begin() + at);
        } else {
            bytes += encoder.encode(run);
        }
    }
    bytes.squeeze();
    return bytes;
}

QString FromCodePage(const QByteArray& bytes)
{
    QStringDecoder decoder(CodePageName, QStringDecoder::Flag::Stateless);
    QString text;
    text.reserve(bytes.size());
    for (qsizetype start = 0, end = 0; start < bytes.size(); start = end) {
        end = ByteRunEnd(bytes, start);
        const QByteArrayView run = QByteArrayView(bytes).sliced(start, end - start);
        if (static_cast<unsigned char>(run.front()) < 0x80)
            text += QLatin1StringView(run);
        else
            text += decoder.decode(run);
    }
    text.squeeze();
    return text;
}

int CodePageCharLength(const unsigned char* in, qsizetype available)
{
    const auto between = [](unsigned char c, int low, int high) { return c >= low && c <= high; };
    if (in[0] < 0x80)
        return 1;
    if (!between(in[0], 0x81, 0xFE))
        return -1;
    if (available < 2)
        return 0;
    if (between(in[1], 0x40, 0x7E) || between(in[1], 0x80, 0xFE))
        return 2;
    if (!between(in[1], 0x30, 0x39))
        return -1;
    if (available < 4)
        return 0;
    return between(in[2], 0x81, 0xFE) && between(in[3], 0x30, 0x39) ? 4 : -1;
}

} // namespace kelvaro
