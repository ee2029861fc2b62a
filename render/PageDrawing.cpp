/*
 * Sets up the state one page drawing shares. The layout is shifted by the offset only when
 * OffsetPage is set, and Day finds a day's record under its yyyy-MM-dd key from the week's first
 * day.
 */
#include "render/PageDrawing.h"

#include "model/ChartContent.h"

namespace kelvaro
{

// Coord is built from Layout's fields, so Layout has to stay declared before Coord.
PageDrawing::PageDrawing(Canvas& canvas, const ChartContent& chart, int week,
                         const ChartPageSettings& settings)
    : Paint(canvas), Chart(chart), Week(week), Settings(settings),
      Layout(settings.OffsetPage ? settings.Offset : 0), WeekStart(chart.FirstDayOfWeek(week)),
      Coord(Layout.DW, Layout.SW, Layout.SH)
{
}

const TemperatureData* PageDrawing::Day(int day) const
{
    const auto found =
        Chart.Days().find(WeekStart.addDays(day).toString(QStringLiteral("yyyy-MM-dd")));
    return found == Chart.Days().end() ? nullptr : &found->second;
}

} // namespace kelvaro
