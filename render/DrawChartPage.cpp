/*
 * Draws one chart page onto a bitmap, into a picture or onto a device by wrapping the target in a
 * Canvas and running the same drawing passes. Each entry returns without drawing when the chart
 * has no patient key. The passes share one PageDrawing and run in a fixed order, so later passes
 * paint over earlier ones. The title pass also measures the font into the layout, and the passes
 * after it read that layout.
 */
#include "render/DrawChartPage.h"

#include "model/ChartContent.h"
#include "render/PageDrawing.h"

namespace kelvaro
{

namespace
{

// Clears the whole page with a white rectangle under a white pen, then frames the margins with a
// 2-pixel black pen; width 1 is put back for the passes that follow.
void DrawBlankPage(PageDrawing& page)
{
    Canvas& canvas = page.Paint;
    const ChartLayout& l = page.Layout;
    canvas.SetBrushColor(Qt::white);
    canvas.SetPenColor(Qt::white);
    canvas.Rectangle(0, 0, l.W, l.H);
    canvas.SetPenColor(Qt::black);
    canvas.SetPenWidth(2);
    canvas.Rectangle(l.L, l.T, l.W - l.R, l.H - l.B);
    canvas.SetPenWidth(1);
}

void DrawPage(Canvas& canvas, const ChartContent& chart, int week,
              const ChartPageSettings& settings)
{
    PageDrawing page(canvas, chart, week, settings);
    DrawBlankPage(page);
    DrawPageTitle(page);
    DrawRowLabels(page);
    DrawChartGrid(page);
    DrawVitalSigns(page);
    DrawGraphTexts(page);
    DrawLowerRows(page);
}

} // namespace

void DrawChartPage(QImage& bitmap, const ChartContent& chart, int week,
                   const ChartPageSettings& settings)
{
    if (chart.PatientID.isEmpty())
        return;
    // The layout takes the offset only when OffsetPage is set; its W and H decide the bitmap's
    // size.
    const ChartLayout layout(settings.OffsetPage ? settings.Offset : 0);
    // A bitmap of another size is replaced by a new RGB32 image of the page size; one of the right
    // size is painted over in place.
    if (bitmap.size() != QSize(layout.W, layout.H))
        bitmap = QImage(layout.W, layout.H, QImage::Format_RGB32);
    Canvas canvas(bitmap);
    DrawPage(canvas, chart, week, settings);
}

void DrawChartPage(QPicture& page, const ChartContent& chart, int week,
                   const ChartPageSettings& settings)
{
    if (chart.PatientID.isEmpty())
        return;
    Canvas canvas(page);
    DrawPage(canvas, chart, week, settings);
}

void DrawChartPage(QPainter& device, int scale, const ChartContent& chart, int week,
                   const ChartPageSettings& settings)
{
    if (chart.PatientID.isEmpty())
        return;
    Canvas canvas(device, scale);
    DrawPage(canvas, chart, week, settings);
}

} // namespace kelvaro
