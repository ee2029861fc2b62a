#include "common/CodePage.h"
#include "render/PageDrawing.h"

#include <QStringEncoder>

namespace kelvaro
{

namespace
{

// One character, a surrogate pair counting as one.
qsizetype CharLength(const QString& text, qsizetype at)
{
    return text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
}

// The code page bytes of one character. ASCII is one byte; the converter is
// asked for the others only, without being made anew for each.
qsizetype CodePageBytes(QStringView c, QStringEncoder& encoder)
{
    if (c.size() == 1 && c.front().unicode() < 0x80)
        return 1;
    return QByteArray(encoder.encode(c)).size();
}

// The characters of the next line: two code page bytes, that is one Chinese
// character or two narrow ones. A character is never split; one beyond the
// code page (four bytes) stands on its own line.
QString NextLine(const QString& text, qsizetype at, qsizetype* bytes, QStringEncoder& encoder)
{
    const qsizetype start = at;
    *bytes = 0;
    while (at < text.size()) {
        const QStringView c = QStringView(text).sliced(at, CharLength(text, at));
        const qsizetype size = CodePageBytes(c, encoder);
        if (at > start && *bytes + size > 2)
            break;
        *bytes += size;
        at += c.size();
    }
    return text.mid(start, at - start);
}

} // namespace

void WriteVertical(PageDrawing& page, int x, int y, const QString& text)
{
    // Stateless, so one serves every text; making it costs more than using it.
    static thread_local QStringEncoder encoder(CodePageName, QStringEncoder::Flag::Stateless);
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype bytes = 0;
        const QString line = NextLine(text, at, &bytes, encoder);
        at += line.size();
        // A lone byte at the end has no partner and is left out.
        if (bytes != 1 || at < text.size())
            page.Paint.TextOut(x, y, line);
        y += page.Layout.TH + 3;
    }
}

} // namespace kelvaro
