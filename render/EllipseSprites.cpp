/*
 * Keeps ready-drawn images of aliased ellipses, one set per thread, so that a repeated ellipse is
 * copied instead of stroked. Copyable admits only a non-empty size, a solid opaque pen no wider
 * than SpritePad, and either no brush or a solid opaque one. Drawn paints such an ellipse inset by
 * SpritePad. EllipseSprite looks the image up by size, pen and brush, and draws it only on a miss.
 */
#include "render/EllipseSprites.h"

#include <QPainter>

#include <map>
#include <tuple>

namespace kelvaro
{

namespace
{

constexpr size_t MaxSprites = 256;

bool Copyable(QSize size, const QPen& pen, const QBrush& brush)
{
    return !size.isEmpty() && pen.style() == Qt::SolidLine && pen.width() <= SpritePad &&
           pen.color().alpha() == 255 &&
           (brush.style() == Qt::NoBrush ||
            (brush.style() == Qt::SolidPattern && brush.color().alpha() == 255));
}

QImage Drawn(QSize size, const QPen& pen, const QBrush& brush)
{
    // A 10×6 ellipse gets a 15×11 image: SpritePad on each side, plus one more pixel.
    QImage sprite(size + QSize(2 * SpritePad + 1, 2 * SpritePad + 1),
                  QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.setBrush(brush);
    painter.drawEllipse(QRect(QPoint(SpritePad, SpritePad), size));
    return sprite;
}

} // namespace

const QImage* EllipseSprite(QSize size, const QPen& pen, const QBrush& brush)
{
    if (!Copyable(size, pen, brush))
        return nullptr;
    // Size, pen (colour, width, cap, join) and brush (style, colour).
    using Key = std::tuple<int, int, QRgb, int, int, int, int, QRgb>;
    // Each thread has its own map, so no lock is taken.
    static thread_local std::map<Key, QImage> sprites;
    const Key key(size.width(), size.height(), pen.color().rgba(), pen.width(), int(pen.capStyle()),
                  int(pen.joinStyle()), int(brush.style()), brush.color().rgba());
    const auto known = sprites.find(key);
    if (known != sprites.end())
        return &known->second;
    // Clearing drops every sprite, so a pointer handed out earlier stays valid only until a later
    // miss finds 256 entries.
    if (sprites.size() >= MaxSprites)
        sprites.clear();
    return &sprites.emplace(key, Drawn(size, pen, brush)).first->second;
}

} // namespace kelvaro
