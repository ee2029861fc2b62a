#pragma once
#include <QStaticText>
#include <QString>

namespace kelvaro
{

// A text laid out in one font: its layout for drawing, once made, and its
// width, once measured (-1 until then).
struct LaidOutText {
    QStaticText layout;
    bool prepared = false;
    int width = -1;
};

// The laid-out text of `text` in the font of `fontKey` (QFont::key). Shaping a
// text to measure or draw it costs more than painting it, and pages measure
// and draw the same few texts again and again: each is laid out once per
// thread, up to a bound.
LaidOutText& LaidOut(const QString& fontKey, const QString& text);

} // namespace kelvaro
