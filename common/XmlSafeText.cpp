#include "common/XmlSafeText.h"

#include <algorithm>

namespace kelvaro
{

namespace
{

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// How many code units the character at `i` takes when it can be carried (two
// for a surrogate pair); 0 when it cannot.
qsizetype XmlCharUnits(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 2;
    return IsXmlChar(c.unicode()) ? 1 : 0;
}

// Whether a block holds only characters below the surrogates and no control
// characters: nearly every block of a long text does, and the test runs
// without a branch per character.
bool OrdinaryBlock(const char16_t* units, qsizetype count)
{
    bool unusual = false;
    for (qsizetype i = 0; i < count; ++i)
        unusual |= units[i] < 0x20 || units[i] >= 0xD800;
    return !unusual;
}

// Where the first character is that cannot be carried; the size when none.
qsizetype FirstUncarriable(QStringView text)
{
    constexpr qsizetype block = 64;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype count = std::min(block, text.size() - i);
        if (OrdinaryBlock(text.utf16() + i, count)) {
            i += count;
            continue;
        }
        for (const qsizetype end = i + count; i < end;) {
            const qsizetype units = XmlCharUnits(text, i);
            if (units == 0)
                return i;
            i += units;
        }
    }
    return i;
}

} // namespace

// Nearly every text can be carried whole: it is handed back as it is, shared.
QString XmlSafeText(const QString& text)
{
    qsizetype i = FirstUncarriable(text);
    if (i == text.size())
        return text;
    QString kept = text.left(i);
    kept.reserve(text.size());
    while (i < text.size()) {
        const qsizetype units = XmlCharUnits(text, i);
        kept += QStringView(text).sliced(i, units);
        i += units > 0 ? units : 1;
    }
    return kept;
}

} // namespace kelvaro
