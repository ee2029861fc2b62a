/*
 * Checks Canvas, the drawing surface painting onto a QImage, against the pixels expected on a
 * small white image. Lines, rectangles and ellipses leave out their last column and row; text is
 * drawn on a brush-coloured cell unless the brush is clear. Fonts can be measured, and single
 * pixels can be read and written. The last test pits each shortcut the canvas takes against
 * QPainter drawing the same shape or text on a copy of the same image. Each test paints inside a
 * block, so the canvas is gone before the image is read.
 */
#include "PageFixture.h"

#include <QPainter>

namespace kelvaro::test
{
namespace
{

class CanvasTest : public ::testing::Test
{
protected:
    // Every test starts from a white 60 × 40 image; only the text test repaints it green.
    CanvasTest() { image.fill(Qt::white); }
    QImage image{60, 40, QImage::Format_RGB32};
};

TEST_F(CanvasTest, LinesLeaveOutTheirLastPixel)
{
    {
        Canvas canvas(image);
        canvas.Line(2, 2, 10, 2);
        canvas.Line(2, 5, 2, 12);
    }
    // The default pen is black: Line(2, 2, 10, 2) inks x = 2 through 9, that is 8 pixels, and x =
    // 10 stays white; the column from y = 5 to 12 inks 7.
    EXPECT_EQ(CountColour(image, QRect(2, 2, 8, 1), Qt::black), 8);
    EXPECT_EQ(image.pixelColor(10, 2), QColor(Qt::white));
    EXPECT_EQ(CountColour(image, QRect(2, 5, 1, 7), Qt::black), 7);
    EXPECT_EQ(image.pixelColor(2, 12), QColor(Qt::white));
}

TEST_F(CanvasTest, RectanglesAndEllipsesLeaveOutTheirRightAndBottomEdges)
{
    {
        Canvas canvas(image);
        canvas.SetBrushColor(Qt::blue);
        canvas.Rectangle(2, 2, 12, 8);
        canvas.Ellipse(20, 2, 31, 13);
    }
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
    // The rectangle's outline ends at x = 11 and y = 7, one short of 12 and 8, and its inside
    // takes the blue brush.
    EXPECT_EQ(image.pixelColor(11, 7), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(12, 7), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(11, 8), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
    // The ellipse from 20 to 31 spans x = 20 through 30, so both edge pixels on row 7 are black
    // and x = 31 stays white.
    EXPECT_EQ(image.pixelColor(25, 7), QColor(Qt::blue)); // the centre
    EXPECT_EQ(image.pixelColor(20, 7), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(30, 7), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(31, 7), QColor(Qt::white));
}

TEST_F(CanvasTest, TextGetsTheBrushAsBackgroundUnlessTheBrushIsClear)
{
    // Green ground shows which pixels the text cell covers. The width counts each of the two
    // characters as two average widths.
    image.fill(Qt::green);
    int width = 0;
    int height = 0;
    {
        Canvas canvas(image);
        canvas.SetFontColor(Qt::red);
        canvas.TextOut(2, 2, QStringLiteral("体温"));
        canvas.SetBrushStyle(Canvas::BrushStyle::Clear);
        canvas.TextOut(2, 20, QStringLiteral("体温"));
        width = 2 * 2 * canvas.AverageCharWidth();
        height = canvas.CellHeight();
    }
    EXPECT_TRUE(HasTextAt(image, 2, 2, QStringLiteral("体温"), Qt::red));
    EXPECT_TRUE(HasTextAt(image, 2, 20, QStringLiteral("体温"), Qt::red));
    // The opaque cell is white where the glyphs leave it; the clear one keeps the ground.
    EXPECT_GT(CountColour(image, QRect(2, 2, width, height), Qt::white), 0);
    EXPECT_EQ(CountColour(image, QRect(2, 20, width, height), Qt::white), 0);
}

TEST_F(CanvasTest, MeasuresTheCurrentFontAndReadsAndWritesPixels)
{
    Canvas canvas(image);
    // 3780 dots per metre is about 96 per inch.
    EXPECT_EQ(image.dotsPerMeterX(), 3780);
    const int narrow = canvas.AverageCharWidth();
    const int cell = canvas.CellHeight();
    EXPECT_GT(narrow, 0);
    canvas.SetFontSize(18);
    EXPECT_GT(canvas.AverageCharWidth(), narrow);
    EXPECT_GT(canvas.CellHeight(), cell);
    canvas.SetPixel(3, 4, qRgb(1, 2, 3));
    EXPECT_EQ(canvas.Pixel(3, 4), qRgb(1, 2, 3));
    // Reads outside the image give white rather than failing.
    EXPECT_EQ(canvas.Pixel(-1, 4), qRgb(255, 255, 255));
}

// The canvas goes round QPainter's slower roads: lines along a row or a
// column are filled rectangles, ellipses copies of one drawn once, texts laid
// out once. The pixels must be those QPainter's own drawing gives.
TEST_F(CanvasTest, ShortcutsPaintWhatQPainterPaints)
{
    // Shapes: lines along a row and a column in both directions, one-point lines, a line running
    // past both side edges, a diagonal, and filled and hollow ellipses, one crossing the image's
    // corner and one of zero size.
    const struct {
        int pen;
        QPoint from, to;
        bool ellipse;
        bool brush;
    } shapes[] = {
        {1, {3, 4}, {40, 4}, false, false},   {1, {40, 6}, {3, 6}, false, false},
        {1, {5, 30}, {5, 2}, false, false},   {1, {7, 7}, {7, 7}, false, false},
        {1, {-5, 9}, {70, 9}, false, false},  {2, {3, 12}, {41, 12}, false, false},
        {2, {41, 14}, {3, 14}, false, false}, {2, {9, 35}, {9, 3}, false, false},
        {2, {8, 8}, {8, 8}, false, false},    {2, {3, 3}, {30, 20}, false, false},
        {1, {4, 4}, {15, 15}, true, true},    {2, {7, 5}, {18, 16}, true, false},
        {2, {20, 9}, {33, 22}, true, true},   {2, {51, 31}, {65, 45}, true, true},
        {1, {11, 3}, {16, 8}, true, false},   {2, {5, 5}, {5, 5}, true, true},
    };
    for (const auto& shape : shapes) {
        QImage direct = image;
        {
            QPainter painter(&direct);
            // The reference pen is flat-capped and mitred, so that a line ends exactly where its
            // end point says.
            painter.setPen(QPen(Qt::red, shape.pen, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.setBrush(shape.brush ? QBrush(Qt::blue) : QBrush());
            if (shape.ellipse)
                painter.drawEllipse(QRect(shape.from, shape.to - QPoint(2, 2)));
            else
                painter.drawLine(shape.from, shape.to);
        }
        QImage drawn = image;
        {
            Canvas canvas(drawn);
            canvas.SetPenColor(Qt::red);
            canvas.SetPenWidth(shape.pen);
            canvas.SetBrushColor(Qt::blue);
            if (!shape.brush)
                canvas.SetBrushStyle(Canvas::BrushStyle::Clear);
            if (shape.ellipse)
                canvas.Ellipse(shape.from.x(), shape.from.y(), shape.to.x(), shape.to.y());
            else
                canvas.Line(shape.from.x(), shape.from.y(), shape.to.x(), shape.to.y());
        }
        EXPECT_EQ(drawn, direct) << shape.from.x() << "," << shape.from.y() << " " << shape.to.x()
                                 << "," << shape.to.y() << " pen " << shape.pen;
    }
    for (const QString& text : {QStringLiteral("36.5"), QStringLiteral("体温 120/80")}) {
        QImage direct = image;
        {
            QPainter painter(&direct);
            // The reference text uses the canvas's face at 8 points without antialiasing, with its
            // baseline one ascent below y; so TextOut's y is the top of the text cell.
            QFont font(Canvas::TextFace());
            font.setStyleStrategy(QFont::NoAntialias);
            font.setPointSize(8);
            painter.setFont(font);
            painter.setPen(Qt::red);
            painter.drawText(QPointF(3, 5 + painter.fontMetrics().ascent()), text);
        }
        for (int time = 0; time < 2; ++time) { // the second from the layout made the first time
            QImage drawn = image;
            {
                Canvas canvas(drawn);
                canvas.SetBrushStyle(Canvas::BrushStyle::Clear);
                canvas.SetFontColor(Qt::red);
                canvas.TextOut(3, 5, text);
            }
            EXPECT_EQ(drawn, direct) << text.toStdString() << " " << time;
        }
    }
}

} // namespace
} // namespace kelvaro::test
