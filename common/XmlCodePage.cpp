#include "common/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <libxml/encoding.h>

#include <algorithm>
#include <mutex>

namespace kelvaro
{

namespace
{

// libxml2 would convert GB18030 with the C library's tables, which differ
// from Qt's in 43 characters (龴 U+9FB4 and ︐ U+FE10 among them): a document
// written with ToCodePage would then no longer read. libxml2 gets Qt's
// converter instead, fed whole characters only, since it hands over the text
// in blocks that may end inside one.

int Utf8CharLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

// Copies `bytes` to libxml2's buffer and reports what was used.
int Handed(const QByteArray& bytes, unsigned char* out, int* outlen, int used, int* inlen)
{
    if (bytes.size() > *outlen)
        return -1;
    std::copy(bytes.cbegin(), bytes.cend(), out);
    *outlen = int(bytes.size());
    *inlen = used;
    return *outlen;
}

// libxml2 takes the lengths as they are left even when a conversion fails.
int Failed(int* outlen, int* inlen)
{
    *outlen = *inlen = 0;
    return -2;
}

// The bytes from `in` up to the next ASCII byte that hold whole characters
// whose UTF-8 surely fits in `room` (three bytes for two, four for four); -1
// when the first is no GB18030 character.
int WideRun(const unsigned char* in, int available, int room)
{
    int used = 0;
    while (used < available && in[used] >= 0x80) {
        const int length = CodePageCharLength(in + used, available - used);
        if (length < 0 && used == 0)
            return -1;
        if (length <= 0 || room < length + 1)
            break;
        used += length;
        room -= length + 1;
    }
    return used;
}

// How many bytes from `in` are ASCII, at most `available`.
int AsciiRun(const unsigned char* in, int available)
{
    int length = 0;
    while (length < available && in[length] < 0x80)
        ++length;
    return length;
}

// GB18030 to UTF-8: ASCII as it is, the other characters through Qt's
// converter, as many whole ones as surely fit.
int CodePageToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    QStringDecoder decoder(CodePageName, QStringDecoder::Flag::Stateless);
    int used = 0, written = 0;
    while (used < *inlen) {
        const int ascii = AsciiRun(in + used, std::min(*inlen - used, *outlen - written));
        std::copy(in + used, in + used + ascii, out + written);
        used += ascii;
        written += ascii;
        const int wide = WideRun(in + used, *inlen - used, *outlen - written);
        if (wide < 0 && used == 0)
            return Failed(outlen, inlen);
        if (wide <= 0)
            break;
        const QByteArray utf8 = QString(decoder.decode(QByteArrayView(in + used, wide))).toUtf8();
        if (decoder.hasError())
            return Failed(outlen, inlen);
        std::copy(utf8.cbegin(), utf8.cend(), out + written);
        written += int(utf8.size());
        used += wide;
    }
    *outlen = written;
    *inlen = used;
    return written;
}

// UTF-8 to GB18030: as many whole characters as surely fit (four bytes each
// at most).
int Utf8ToCodePage(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    if (!in) {
        *outlen = *inlen = 0;
        return 0;
    }
    int used = 0, room = *outlen;
    while (used < *inlen) {
        const int length = Utf8CharLength(in[used]);
        const int needed = length == 1 ? 1 : 4;
        if (length > *inlen - used || room < needed)
            break;
        used += length;
        room -= needed;
    }
    QStringEncoder encoder(CodePageName);
    const QByteArray bytes = encoder.encode(QString::fromUtf8(QByteArrayView(in, used)));
    if (encoder.hasError())
        return Failed(outlen, inlen);
    return Handed(bytes, out, outlen, used, inlen);
}

} // namespace

void UseCodePageForXml()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlNewCharEncodingHandler(CodePageName, CodePageToUtf8, Utf8ToCodePage);
        xmlAddEncodingAlias(CodePageName, "GB2312");
    });
}

} // namespace kelvaro
