#pragma once
#include <QBrush>
#include <QImage>
#include <QPen>
#include <QSize>

namespace kelvaro
{

// How far an ellipse's sprite reaches beyond the ellipse's rectangle.
inline constexpr int SpritePad = 2;

// The pixels an aliased ellipse of `size` drawn with `pen` and `brush` gives,
// on a transparent ground, the rectangle SpritePad in from the top left.
// Building an ellipse's outline costs far more than copying its pixels, and
// a page draws the same few ellipses hundreds of times, at whole pixels, where
// the copy is exact. Null where it might not be: translucent colours, pens
// wider than two pixels, an empty size.
const QImage* EllipseSprite(QSize size, const QPen& pen, const QBrush& brush);

} // namespace kelvaro
