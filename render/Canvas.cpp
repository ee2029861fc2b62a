#include "render/Canvas.h"

#include "render/EllipseSprites.h"
#include "render/LaidOutTexts.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

namespace kelvaro
{

namespace
{

constexpr int DotsPerMeterAt96Dpi = 3780;
constexpr qreal PageDpi = 96;

void PrepareBitmap(QImage& bitmap)
{
    if (bitmap.format() != QImage::Format_RGB32)
        bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    bitmap.setDotsPerMeterX(DotsPerMeterAt96Dpi);
    bitmap.setDotsPerMeterY(DotsPerMeterAt96Dpi);
}

// A 96-dpi surface that fonts are measured on when the canvas paints a device,
// so that a printed page is laid out with the screen's metrics.
QPaintDevice* PageMetricsDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        PrepareBitmap(image);
        return image;
    }();
    return &device;
}

QString FirstInstalled(std::initializer_list<const char16_t*> faces, const QString& otherwise)
{
    for (const char16_t* face : faces) {
        const QString name = QString::fromUtf16(face);
        if (QFontDatabase::hasFamily(name))
            return name;
    }
    return otherwise;
}

// The face for a character the page's text face draws badly at 8 points (its
// ※ loses the four dots and reads as ×); empty for every other character.
QString MarkFace(QChar c)
{
    static const QString referenceMark = FirstInstalled({u"DejaVu Sans"}, QString());
    return c == u'※' ? referenceMark : QString();
}

// Splits a text into runs of characters drawn with the same face, telling
// each whether it is the last; nearly every text is one run.
template <typename Run> void ForEachFaceRun(const QString& text, Run run)
{
    if (!text.contains(u'※')) {
        run(text, QString(), true);
        return;
    }
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        const QString face = MarkFace(text.at(start));
        if (i == text.size() || MarkFace(text.at(i)) != face) {
            run(text.mid(start, i - start), face, i == text.size());
            start = i;
        }
    }
}

// A stroke along a row or a column covers exactly the pixels of a rectangle,
// which is filled far faster than the stroke is drawn: one pixel wide, from
// the lesser end up to the greater, which is left out (a line of no length is
// its one pixel); two pixels wide, the rows or columns on both sides of it.
// Null for any other line.
std::optional<QRect> AxisStrokeRect(const QPen& pen, QPoint from, QPoint to)
{
    const int width = pen.width();
    if ((width != 1 && width != 2) || pen.style() != Qt::SolidLine ||
        pen.capStyle() != Qt::FlatCap || (from.x() != to.x() && from.y() != to.y()))
        return std::nullopt;
    const QPoint topLeft(std::min(from.x(), to.x()), std::min(from.y(), to.y()));
    const int length = std::abs(to.x() - from.x()) + std::abs(to.y() - from.y());
    const bool across = from.y() == to.y() && from.x() != to.x();
    if (width == 1)
        return across ? QRect(topLeft, QSize(length, 1))
                      : QRect(topLeft, QSize(1, std::max(length, 1)));
    if (length == 0)
        return QRect(); // nothing to fill
    return across ? QRect(topLeft - QPoint(0, 1), QSize(length, 2))
                  : QRect(topLeft - QPoint(1, 0), QSize(2, length));
}

} // namespace

Canvas::Canvas(QImage& bitmap) : bitmap_(&bitmap), painter_(own_)
{
    PrepareBitmap(bitmap);
    pixels_ = bitmap.bits(); // the painter paints these same pixels
    painter_.begin(&bitmap);
    BeginPage();
}

Canvas::Canvas(QPicture& page) : painter_(own_)
{
    painter_.begin(&page);
    BeginPage();
}

Canvas::Canvas(QPainter& device, int scale) : pagePixels_(false), painter_(device)
{
    painter_.save();
    painter_.scale(scale, scale);
    BeginPage();
}

Canvas::~Canvas()
{
    if (!pagePixels_)
        painter_.restore();
}

// Page pixels are painted without antialiasing, a device's strokes and texts
// with it; the font is the one measured on screen either way.
void Canvas::BeginPage()
{
    painter_.setRenderHint(QPainter::Antialiasing, !pagePixels_);
    painter_.setRenderHint(QPainter::TextAntialiasing, !pagePixels_);
    pen_ = QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    ApplyPen();
    ApplyBrush();
    font_ = QFont(TextFace());
    font_.setStyleStrategy(QFont::NoAntialias);
    font_.setPointSize(8);
    TakeFont();
}

QString Canvas::TextFace()
{
    static const QString face =
        FirstInstalled({u"WenQuanYi Micro Hei", u"Noto Sans CJK SC", u"AR PL UMing CN"},
                       QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return face;
}

QString Canvas::TitleFace()
{
    static const QString face =
        FirstInstalled({u"宋体", u"SimSun", u"AR PL UMing CN", u"Noto Serif CJK SC"},
                       QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return face;
}

void Canvas::SetPenColor(const QColor& color)
{
    pen_.setColor(color);
    ApplyPen();
}

void Canvas::SetPenWidth(int width)
{
    pen_.setWidth(width);
    ApplyPen();
}

void Canvas::SetBrushColor(const QColor& color)
{
    brushColor_ = color;
    ApplyBrush();
}

void Canvas::SetBrushStyle(BrushStyle style)
{
    brushStyle_ = style;
    ApplyBrush();
}

void Canvas::SetFontFace(const QString& face)
{
    font_.setFamily(face);
    TakeFont();
}

void Canvas::SetFontSize(int points)
{
    font_.setPointSize(points);
    TakeFont();
}

void Canvas::SetFontBold(bool bold)
{
    font_.setBold(bold);
    TakeFont();
}

int Canvas::AverageCharWidth() const
{
    // The width of a narrow character, taken as the letter x: the page counts a
    // Chinese character as two of these. The font's own average of a Chinese
    // face weighs in its wide characters and would push the header off the page.
    return Metrics().horizontalAdvance(u'x');
}

int Canvas::CellHeight() const
{
    return Metrics().height();
}

void Canvas::MoveTo(int x, int y)
{
    position_ = QPoint(x, y);
}

void Canvas::LineTo(int x, int y)
{
    const QPoint to(x, y);
    if (pagePixels_) {
        // The flat cap leaves out the end point, as the page geometry expects.
        if (const std::optional<QRect> rect = AxisStrokeRect(pen_, position_, to))
            painter_.fillRect(*rect, pen_.color());
        else
            painter_.drawLine(position_, to);
    } else {
        // Moved across its own direction only, so that its ends stay in place.
        const bool shiftX = position_.y() != y || position_.x() == x;
        const bool shiftY = position_.x() != x || position_.y() == y;
        painter_.drawLine(StrokePoint(position_, shiftX, shiftY), StrokePoint(to, shiftX, shiftY));
    }
    position_ = to;
}

void Canvas::Line(int x1, int y1, int x2, int y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!pagePixels_) {
        // The outline's outer edge on the rectangle's, as on screen.
        const qreal half = pen_.width() / 2.0;
        painter_.drawRect(QRectF(x1 + half, y1 + half, x2 - x1 - 2 * half, y2 - y1 - 2 * half));
        return;
    }
    // QPainter's outline covers one pixel more than the rectangle's size.
    painter_.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!pagePixels_) {
        const qreal half = pen_.width() / 2.0;
        painter_.drawEllipse(QRectF(x1 + half, y1 + half, x2 - x1 - 2 * half, y2 - y1 - 2 * half));
        return;
    }
    const QRect rect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    if (const QImage* sprite = EllipseSprite(rect.size(), painter_.pen(), painter_.brush()))
        painter_.drawImage(rect.topLeft() - QPoint(SpritePad, SpritePad), *sprite);
    else
        painter_.drawEllipse(rect);
}

void Canvas::TextOut(int x, int y, const QString& text)
{
    const QFontMetrics& metrics = Metrics();
    if (brushStyle_ == BrushStyle::Solid) {
        int width = 0;
        ForEachFaceRun(text, [&](const QString& run, const QString& face, bool) {
            width += RunWidth(run, face);
        });
        painter_.fillRect(QRect(x, y, width, metrics.height()), brushColor_);
    }
    painter_.setPen(fontColor_);
    QPointF baseline(x, y + metrics.ascent());
    ForEachFaceRun(text, [&](const QString& run, const QString& face, bool last) {
        DrawTextRun(baseline, run, face);
        if (!last)
            baseline.rx() += RunWidth(run, face);
    });
    painter_.setPen(pen_);
}

// The bitmap is RGB32: a pixel is read and written where it lies, as
// QImage::pixel and setPixel would for that format.
QRgb* Canvas::PixelAt(int x, int y) const
{
    if (!pixels_ || x < 0 || y < 0 || x >= bitmap_->width() || y >= bitmap_->height())
        return nullptr;
    return reinterpret_cast<QRgb*>(pixels_ + qsizetype(y) * bitmap_->bytesPerLine()) + x;
}

QRgb Canvas::Pixel(int x, int y) const
{
    const QRgb* pixel = PixelAt(x, y);
    return pixel ? 0xff000000 | *pixel : qRgb(255, 255, 255);
}

void Canvas::SetPixel(int x, int y, QRgb color)
{
    if (QRgb* pixel = PixelAt(x, y))
        *pixel = 0xff000000 | color;
}

void Canvas::Stroke(QPointF from, QPointF to, const QColor& color, qreal width)
{
    painter_.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.drawLine(from, to);
    painter_.setPen(pen_);
}

void Canvas::ApplyPen()
{
    painter_.setPen(pen_);
}

void Canvas::ApplyBrush()
{
    if (brushStyle_ == BrushStyle::Clear)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(brushColor_);
}

// A device resolves point sizes at its own resolution, which the page's scale
// already stands for: the font is given the size that makes its 96-dpi pixels.
void Canvas::ApplyFont(const QFont& font)
{
    if (pagePixels_) {
        painter_.setFont(font);
        return;
    }
    QFont scaled = font;
    scaled.setPointSizeF(font.pointSizeF() * PageDpi / painter_.device()->logicalDpiY());
    scaled.setStyleStrategy(QFont::PreferAntialias);
    painter_.setFont(scaled);
}

// The canvas's font becomes the painter's, and its 96-dpi metrics and key
// are kept for the many texts that follow.
void Canvas::TakeFont()
{
    ApplyFont(font_);
    metrics_.emplace(font_, MetricsDevice());
    fontKey_ = font_.key();
    layoutAscent_ = QFontMetricsF(font_, MetricsDevice()).ascent();
}

QPaintDevice* Canvas::MetricsDevice() const
{
    return bitmap_ ? static_cast<QPaintDevice*>(bitmap_) : PageMetricsDevice();
}

QFont Canvas::FontWithFace(const QString& face) const
{
    QFont font = font_;
    if (!face.isEmpty())
        font.setFamily(face);
    return font;
}

int Canvas::RunWidth(const QString& run, const QString& face) const
{
    const QFont font = FontWithFace(face);
    LaidOutText& text = LaidOut(face.isEmpty() ? fontKey_ : font.key(), run);
    if (text.width < 0)
        text.width = QFontMetrics(font, MetricsDevice()).horizontalAdvance(run);
    return text.width;
}

// On a bitmap, a text is drawn from its layout made once; a layout's origin
// is the top of its line, the font's exact ascent above the baseline.
void Canvas::DrawTextRun(QPointF baseline, const QString& run, const QString& face)
{
    if (face.isEmpty() && bitmap_) {
        LaidOutText& text = LaidOut(fontKey_, run);
        if (!text.prepared) {
            text.layout.setText(run);
            text.layout.setTextFormat(Qt::PlainText);
            text.layout.setPerformanceHint(QStaticText::AggressiveCaching);
            text.layout.prepare(QTransform(), painter_.font());
            text.prepared = true;
        }
        painter_.drawStaticText(baseline - QPointF(0, layoutAscent_), text.layout);
        return;
    }
    if (face.isEmpty()) {
        painter_.drawText(baseline, run);
        return;
    }
    ApplyFont(FontWithFace(face));
    painter_.drawText(baseline, run);
    ApplyFont(font_);
}

// A stroke of odd width lies on the pixel row (or column) below (or right of)
// its coordinate on screen; on a device it is moved there by half a pixel.
QPointF Canvas::StrokePoint(QPoint at, bool shiftX, bool shiftY) const
{
    const qreal half = pen_.width() % 2 ? 0.5 : 0.0;
    return QPointF(at.x() + (shiftX ? half : 0.0), at.y() + (shiftY ? half : 0.0));
}

} // namespace kelvaro
