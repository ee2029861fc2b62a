/*
 * Draws a line along one axis as 3-pixel dashes that start every 6 pixels.
 */
#include "render/PageDrawing.h"

#include <algorithm>

namespace kelvaro
{

namespace
{

constexpr int Dash = 3;
constexpr int Period = 6;

} // namespace

void DrawDashLine(Canvas& canvas, QPoint a, QPoint b)
{
    // Equal x means vertical, drawn top to bottom whatever the order of a and b; from y 10 to 22
    // the dashes start at 10, 16 and 22.
    if (a.x() == b.x()) {
        const int top = std::min(a.y(), b.y());
        const int bottom = std::max(a.y(), b.y());
        for (int c = top; c <= bottom; c += Period)
            canvas.Line(a.x(), c, a.x(), c + Dash);
        return;
    }
    for (int c = a.x(); c <= b.x(); c += Period)
        canvas.Line(c, a.y(), c + Dash, a.y());
}

} // namespace kelvaro
