/*
 * Helpers for the render tests: a fixture that fills the days of `chart`, draws a page of it into
 * `page` and rebuilds the layout `l` so tests can find slots and rows, plus pixel checks that
 * compare against text drawn on a white reference image or count one colour in an area. Days must
 * be filled before Draw, and `l` reflects only the last Draw.
 */
#include "PageFixture.h"

namespace kelvaro::test
{

namespace
{

void UseFont(Canvas& canvas, const TextFont& font)
{
    canvas.SetFontFace(font.face);
    canvas.SetFontSize(font.points);
    canvas.SetFontBold(font.bold);
}

} // namespace

QSize MeasureFont(const TextFont& font)
{
    // The image is only a target for the canvas; the font metrics read below do not depend on its
    // size or content.
    QImage scratch(10, 10, QImage::Format_RGB32);
    Canvas canvas(scratch);
    UseFont(canvas, font);
    return QSize(canvas.AverageCharWidth(), canvas.CellHeight());
}

bool HasTextAt(const QImage& image, int x, int y, const QString& text, QColor ink,
               const TextFont& font)
{
    // Text wider than 200 or taller than 60 pixels is clipped here, so only the part inside is
    // compared.
    QImage reference(200, 60, QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        Canvas canvas(reference);
        UseFont(canvas, font);
        canvas.SetBrushStyle(Canvas::BrushStyle::Clear);
        canvas.SetFontColor(ink);
        canvas.TextOut(0, 0, text);
    }
    int inked = 0;
    for (int ry = 0; ry < reference.height(); ++ry) {
        for (int rx = 0; rx < reference.width(); ++rx) {
            // Only the ink pixels of the reference are checked, so text drawn over grid lines or
            // other marks in `image` still matches.
            if (reference.pixelColor(rx, ry) != ink)
                continue;
            ++inked;
            // An ink pixel that falls outside `image` counts as a mismatch, not as a skip.
            if (!image.valid(x + rx, y + ry) || image.pixelColor(x + rx, y + ry) != ink)
                return false;
        }
    }
    // Text that draws no ink at all, such as an empty string, never matches.
    return inked > 0;
}

int CountColour(const QImage& image, const QRect& area, QColor colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.valid(x, y) && image.pixelColor(x, y) == colour;
    return count;
}

PageFixture::PageFixture()
{
    chart.PatientID = QStringLiteral("A1B2");
    chart.InHospitalDate = QStringLiteral("2015-03-01");
}

TemperatureData& PageFixture::Day(const QString& date)
{
    // operator[] adds the day when it is absent and returns a reference into the chart, so edits
    // made through it show in the next Draw.
    TemperatureData& day = chart.EditDays()[date];
    day.Date = date;
    return day;
}

void PageFixture::Draw(int week)
{
    DrawChartPage(page, chart, week, settings);
    // The layout uses the page offset only when OffsetPage is set; its character width and text
    // height are then taken from the measured default font.
    l = ChartLayout(settings.OffsetPage ? settings.Offset : 0);
    const QSize font = MeasureFont({});
    l.AW = font.width();
    l.TH = font.height();
}

} // namespace kelvaro::test
