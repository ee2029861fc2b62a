/*
 * Plots the temperature, pulse, heart-rate and cooling values of the page's seven days. Collect
 * first turns each accepted slot value into a TWDLineInfo in page.Points, in day, slot and kind
 * order, and places it with the shared coordinate converter. DrawPasses then goes through that
 * list by kind, joins each kind's points in list order with smoothed lines, and draws each kind's
 * symbol. Pulse symbols and cooling marks look up temperature and axillary points in the same
 * list, so Collect must run before any pass.
 */
#include "model/VitalValue.h"
#include "render/PageDrawing.h"

#include <optional>

namespace kelvaro
{

namespace
{

using Kind = TWDLineInfo::Kinds;

// Gives the slot texts of a kind; any kind not listed reads WLJW.
const SlotTexts& ItemOf(const TemperatureData& day, int kind)
{
    switch (kind) {
    case Kind::Oral:
        return day.KB;
    case Kind::Axillary:
        return day.YB;
    case Kind::Rectal:
        return day.GB;
    case Kind::PulseRate:
        return day.MB;
    case Kind::HeartRate:
        return day.XL;
    default:
        return day.WLJW;
    }
}

bool IsPulseKind(int kind)
{
    return kind == Kind::PulseRate || kind == Kind::HeartRate;
}

// The value of a text in its scale's unit when it lies in the accepted range.
// A text that is no number is passed over like a value out of range.
std::optional<int> AcceptedValue(int kind, const QString& text)
{
    // Pulse kinds take whole numbers checked against PulsePlotted; temperature kinds are read as
    // tenths and checked against TemperatureTenthsPlotted.
    if (IsPulseKind(kind)) {
        const auto v = WholeNumberOf(text);
        return v && PulsePlotted.Holds(*v) ? v : std::nullopt;
    }
    const auto v = TenthsOf(text);
    return v && TemperatureTenthsPlotted.Holds(*v) ? v : std::nullopt;
}

void CollectDay(PageDrawing& page, int day, const TemperatureData& record)
{
    _ConvertCoord& coord = page.Coord;
    const ChartLayout& l = page.Layout;
    for (int slot = 0; slot < SlotCount; ++slot) {
        for (int kind = Kind::Oral; kind <= Kind::Cooling; ++kind) {
            const QString& text = ItemOf(record, kind)[slot];
            // Blank or whitespace-only texts are skipped before parsing; a point stores its text
            // untrimmed.
            if (text.trimmed().isEmpty())
                continue;
            const auto value = AcceptedValue(kind, text);
            if (!value)
                continue;
            coord.Kind = IsPulseKind(kind) ? _ConvertCoord::Pulse : _ConvertCoord::Temperature;
            coord.DayIndex = day;
            // Slot hours step by 4 from the start hour and wrap at midnight; with StartHour 22,
            // slot 1 is at hour 2.
            coord.Hour = (4 * slot + coord.StartHour) % 24;
            coord.Value = *value;
            // Index numbers slots across the week as day × SlotCount + slot; the cooling pass uses
            // it to find the axillary point of the same slot.
            page.Points.push_back({kind, *value, day * SlotCount + slot,
                                   coord.GetX() + l.GridLeft(), coord.GetY() + l.GraphTop(), text});
        }
    }
}

void Collect(PageDrawing& page)
{
    // Points is rebuilt on each call so it holds only this page's values.
    page.Points.clear();
    page.Coord.StartHour = page.Settings.StartHour;
    for (int day = 0; day < 7; ++day)
        if (const TemperatureData* record = page.Day(day))
            CollectDay(page, day, *record);
}

void Circle(Canvas& canvas, const TWDLineInfo& p, int r)
{
    canvas.Ellipse(p.X - r, p.Y - r, p.X + r, p.Y + r);
}

void Cross(Canvas& canvas, const TWDLineInfo& p, int half)
{
    canvas.Line(p.X - half, p.Y - half, p.X + half, p.Y + half);
    canvas.Line(p.X + half, p.Y - half, p.X - half, p.Y + half);
}

void LineFrom(Canvas& canvas, const TWDLineInfo* previous, const TWDLineInfo& p,
              const QColor& colour)
{
    // A point gets no incoming line when it has no predecessor or its predecessor lies at a
    // non-positive position.
    if (previous && previous->X > 0 && previous->Y > 0)
        DrawSmoothLine(canvas, QPoint(previous->X, previous->Y), QPoint(p.X, p.Y), colour);
}

// Joins the points of one kind; `symbol` marks each point after its incoming line.
template <typename Symbol>
void DrawJoined(PageDrawing& page, int kind, const QColor& colour, Symbol symbol)
{
    const TWDLineInfo* previous = nullptr;
    for (const TWDLineInfo& p : page.Points) {
        if (p.Kind != kind)
            continue;
        LineFrom(page.Paint, previous, p, colour);
        // The symbol follows its incoming line so it covers that line's end.
        symbol(p);
        previous = &p;
    }
}

// A white circle over each point that covers the ends of both of its lines.
void DrawRinged(PageDrawing& page, int kind, const QColor& colour)
{
    Canvas& canvas = page.Paint;
    const TWDLineInfo* previous = nullptr;
    bool pending = false;
    for (const TWDLineInfo& p : page.Points) {
        // Each new point's line runs from the previous point, whose ring is then drawn again over
        // that line's end; the newest point gets its ring once, on the same step.
        if (p.Kind == kind) {
            if (previous) {
                LineFrom(canvas, previous, p, colour);
                Circle(canvas, *previous, 5);
            }
            pending = true;
            previous = &p;
        }
        if (pending) {
            Circle(canvas, *previous, 5);
            pending = false;
        }
    }
}

void SetPen(Canvas& canvas, const QColor& colour, int width)
{
    canvas.SetPenColor(colour);
    canvas.SetPenWidth(width);
}

void DrawPulseSymbol(PageDrawing& page, const TWDLineInfo& p)
{
    Canvas& canvas = page.Paint;
    // The symbol depends on the result of FindTemperatureAt for the pulse point's position; any
    // other result gives a plain circle of radius 5 in the red brush.
    switch (FindTemperatureAt(page.Points, p.X, p.Y)) {
    case 1: // a blue disc in a red ring
        canvas.SetBrushStyle(Canvas::BrushStyle::Clear);
        Circle(canvas, p, 6);
        canvas.SetBrushStyle(Canvas::BrushStyle::Solid);
        canvas.SetBrushColor(Qt::blue);
        Circle(canvas, p, 6);
        // The red brush is put back so the next pulse point finds the state it expects.
        canvas.SetBrushColor(Qt::red);
        break;
    case 2: // a red ring round a small blue cross
        canvas.SetBrushStyle(Canvas::BrushStyle::Clear);
        Circle(canvas, p, 6);
        canvas.SetPenColor(Qt::blue);
        Cross(canvas, p, 3);
        canvas.SetPenColor(Qt::red);
        canvas.SetBrushStyle(Canvas::BrushStyle::Solid);
        canvas.SetBrushColor(Qt::red);
        break;
    case 3: // a small red dot inside the blue circle
        Circle(canvas, p, 3);
        break;
    default:
        Circle(canvas, p, 5);
    }
}

// Cooling hangs from the axillary temperature of its slot by a dashed line;
// equal to it, it is two short lines above the cross.
void DrawCooling(PageDrawing& page, const TWDLineInfo& p)
{
    Canvas& canvas = page.Paint;
    // Cooling points at non-positive positions, or without an axillary point in their slot, are
    // left unmarked.
    if (p.X <= 0 || p.Y <= 0)
        return;
    const QPoint axillary = FindAxillaryPoint(page.Points, p.Index);
    if (axillary.x() <= 0 || axillary.y() <= 0)
        return;
    // A cooling value equal to its axillary temperature sits on the same point, so two short bars
    // above it stand in for the dashed line.
    if (axillary == QPoint(p.X, p.Y)) {
        canvas.Line(p.X - 5, p.Y - 10, p.X + 5, p.Y - 10);
        canvas.Line(p.X - 5, p.Y - 6, p.X + 5, p.Y - 6);
        return;
    }
    DrawDashLine(canvas, axillary, QPoint(p.X, p.Y));
    Circle(canvas, p, 5);
}

void DrawPasses(PageDrawing& page)
{
    Canvas& canvas = page.Paint;
    SetPen(canvas, Qt::blue, 1);
    canvas.SetBrushColor(Qt::blue);
    // Oral points are blue-filled circles and axillary points are 2-pixel blue crosses, both drawn
    // under the 1-pixel blue pen.
    DrawJoined(page, Kind::Oral, Qt::blue, [&](const TWDLineInfo& p) { Circle(canvas, p, 5); });
    DrawJoined(page, Kind::Axillary, Qt::blue, [&](const TWDLineInfo& p) {
        canvas.SetPenWidth(2);
        Cross(canvas, p, 4);
        canvas.SetPenWidth(1);
    });
    SetPen(canvas, Qt::blue, 2);
    canvas.SetBrushColor(Qt::white);
    // Rectal points are white-filled rings with a 2-pixel blue pen.
    DrawRinged(page, Kind::Rectal, Qt::blue);
    SetPen(canvas, Qt::red, 2);
    canvas.SetBrushColor(Qt::red);
    // All pulse lines are drawn first with no symbols, so every pulse symbol below lands on top of
    // every pulse line.
    DrawJoined(page, Kind::PulseRate, Qt::red, [](const TWDLineInfo&) {});
    for (const TWDLineInfo& p : page.Points)
        if (p.Kind == Kind::PulseRate)
            DrawPulseSymbol(page, p);
    canvas.SetBrushColor(Qt::white);
    // Heart-rate points are white-filled rings with the red 2-pixel pen.
    DrawRinged(page, Kind::HeartRate, Qt::red);
    for (const TWDLineInfo& p : page.Points)
        if (p.Kind == Kind::Cooling)
            DrawCooling(page, p);
    // Later passes expect the 1-pixel pen.
    canvas.SetPenWidth(1);
}

} // namespace

void DrawVitalSigns(PageDrawing& page)
{
    Collect(page);
    DrawPasses(page);
}

} // namespace kelvaro
