#include "common/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace kelvaro
{
namespace
{

// The conversions take ASCII runs apart from the rest; the bytes and texts
// must be those of Qt's converter on the whole, wherever the runs meet.
TEST(CodePage, ConvertsAsQtsConverterDoesOnTheWhole)
{
    const QChar high(0xD800), low(0xDC00);
    const QString texts[] = {
        QStringLiteral("36.5"),
        QStringLiteral("张三 A&B 喆 😀 龴 ︐ \uE78D end"),
        QStringLiteral("中") + high + QStringLiteral("a") + low + QStringLiteral("b") + high,
        QString(high) + QStringLiteral("x"),
        QStringLiteral("\u0080\u00E9\u20AC"),
    };
    for (const QString& text : texts) {
        QStringEncoder encoder(CodePageName);
        const QByteArray expected = encoder.encode(text);
        EXPECT_EQ(ToCodePage(text), expected) << text.toStdString();
        EXPECT_EQ(FromCodePage(expected), QStringDecoder(CodePageName).decode(expected))
            << text.toStdString();
    }
    // Second bytes in the ASCII range, characters cut off, bytes that are no GB18030.
    const QByteArray byteCases[] = {"\x81\x40\x41", "a\x81", "a\x81\x30\x81", "\x80z",
                                    "\xFF\x81\x20<"};
    for (const QByteArray& bytes : byteCases)
        EXPECT_EQ(FromCodePage(bytes), QStringDecoder(CodePageName).decode(bytes))
            << bytes.toHex().toStdString();
}

} // namespace
} // namespace kelvaro
