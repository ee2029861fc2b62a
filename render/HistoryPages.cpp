/*
 * Lays out a change list as a table split into pages ahead of drawing. The constructor measures
 * the text font on a 1×1 image, wraps each line's seven cells into rows counted in character
 * units, and records the first block of each page. DrawPage then draws the heading (title,
 * patient, period, page footer and column titles) and that page's blocks from the top down. Each
 * block is drawn as its rows with a rule under them. PageCount and DrawPage depend on the page
 * starts that the constructor fills.
 */
#include "render/HistoryPages.h"

#include "render/Canvas.h"
#include "render/ChartLayout.h"

#include <QImage>

#include <numeric>

namespace kelvaro
{

namespace
{

constexpr int Left = 40;
constexpr int Right = 40;
constexpr int TitleY = 40;
constexpr int AboutY = 84;
constexpr int TableTop = 112;
constexpr int Foot = 60;    // from the page's bottom edge to the table's last row
constexpr int FootY = 1120; // of "第 N 页 共 M 页"
constexpr int Padding = 3;  // between a column's edge and its text
constexpr int TextPoints = 9;
// These widths sum to 720 pixels, so every row rule runs from Left to Left + 720.
constexpr std::array<int, 7> Widths = {140, 70, 70, 80, 120, 120, 120};

void UseTextFont(Canvas& canvas)
{
    canvas.SetFontFace(Canvas::TextFace());
    canvas.SetFontSize(TextPoints);
    canvas.SetFontBold(false);
    canvas.SetBrushStyle(Canvas::BrushStyle::Clear);
}

// Widths are counted as the page counts them: two for a Chinese character.
int Units(QChar c)
{
    return c.unicode() < 0x80 ? 1 : 2;
}

// The rows of a cell `units` wide; a line break in a value starts a row too.
QStringList Wrapped(const QString& text, int units)
{
    QStringList rows;
    for (const QString& part : text.split(u'\n')) {
        QString row;
        int used = 0;
        for (qsizetype i = 0; i < part.size(); ++i) {
            // A surrogate pair is measured as 2 units and kept whole; the i++ below skips its
            // second half.
            const bool pair = part.at(i).isHighSurrogate() && i + 1 < part.size();
            const int width = pair ? 2 : Units(part.at(i));
            // A row breaks only when it already holds something, so a character wider than the
            // cell still takes a row of its own and the loop moves on. With 3 units, "ab中" becomes
            // "ab" and "中".
            if (used + width > units && !row.isEmpty()) {
                rows << row;
                row.clear();
                used = 0;
            }
            row += pair ? part.mid(i++, 2) : QString(part.at(i));
            used += width;
        }
        // An empty part still adds one empty row, so an empty cell counts as one row.
        rows << row;
    }
    return rows;
}

int TableBottom()
{
    return HistoryPages::PageSize().height() - Foot;
}

} // namespace

QSize HistoryPages::PageSize()
{
    const ChartLayout layout;
    return {layout.W, layout.H};
}

HistoryPages::HistoryPages(HistoryReport report) : report_(std::move(report))
{
    QImage measure(1, 1, QImage::Format_RGB32);
    Canvas canvas(measure);
    UseTextFont(canvas);
    // At least 1, because the cell widths below are divided by it.
    charWidth_ = std::max(1, canvas.AverageCharWidth());
    rowHeight_ = canvas.CellHeight() + 2;
    blocks_.reserve(report_.lines.size());
    for (const HistoryLine& line : report_.lines) {
        Block block;
        const QStringList cells = HistoryCells(line);
        for (int c = 0; c < Columns; ++c) {
            block.cells[size_t(c)] =
                Wrapped(cells.at(c), (Widths[size_t(c)] - 2 * Padding) / charWidth_);
            block.rows = std::max(block.rows, int(block.cells[size_t(c)].size()));
        }
        blocks_.push_back(std::move(block));
    }
    pageStarts_.push_back(0);
    // The first row under TableTop holds the column titles, so blocks start one row lower.
    int y = TableTop + rowHeight_;
    for (size_t b = 0; b < blocks_.size(); ++b) {
        const int height = blocks_[b].rows * rowHeight_;
        // A block that would pass the table's bottom opens a new page, unless it is already the
        // first block on its page. A block taller than a page therefore stays alone on one page,
        // instead of producing an empty page before it.
        if (y + height > TableBottom() && b > pageStarts_.back()) {
            pageStarts_.push_back(b);
            y = TableTop + rowHeight_;
        }
        y += height;
    }
}

void HistoryPages::DrawHeading(Canvas& canvas, int page) const
{
    const int width = PageSize().width();
    canvas.SetBrushStyle(Canvas::BrushStyle::Clear);
    canvas.SetFontFace(Canvas::TitleFace());
    canvas.SetFontSize(16);
    canvas.SetFontBold(true);
    const QString title = QStringLiteral("体温单修改记录");
    // The title is centred by counting each character as twice the title font's average width.
    canvas.TextOut((width - int(title.size()) * 2 * canvas.AverageCharWidth()) / 2, TitleY, title);
    UseTextFont(canvas);
    canvas.TextOut(Left, AboutY, report_.patient);
    // The period is right-aligned by the same two-widths-per-character measure, using the text
    // font.
    canvas.TextOut(width - Right - int(report_.period.size()) * 2 * charWidth_, AboutY,
                   report_.period);
    const QString foot = QStringLiteral("第 %1 页 共 %2 页").arg(page).arg(PageCount());
    canvas.TextOut((width - int(foot.size()) * 2 * charWidth_) / 2, FootY, foot);
    Block titles;
    const QStringList columns = HistoryColumns();
    for (int c = 0; c < Columns; ++c)
        titles.cells[size_t(c)] = {columns.at(c)};
    canvas.Line(Left, TableTop, width - Right, TableTop);
    // The column titles are drawn as a one-row block, so they share the columns and the rule of
    // the lines below.
    DrawBlock(canvas, titles, TableTop);
}

// The block's rows from `y` down, and the rule under them.
void HistoryPages::DrawBlock(Canvas& canvas, const Block& block, int y) const
{
    int x = Left;
    for (int c = 0; c < Columns; ++c) {
        const QStringList& rows = block.cells[size_t(c)];
        for (qsizetype r = 0; r < rows.size(); ++r)
            canvas.TextOut(x + Padding, y + 1 + int(r) * rowHeight_, rows.at(r));
        x += Widths[size_t(c)];
    }
    const int bottom = y + block.rows * rowHeight_;
    canvas.Line(Left, bottom, Left + std::accumulate(Widths.begin(), Widths.end(), 0), bottom);
}

void HistoryPages::DrawPage(Canvas& canvas, int page) const
{
    // A page outside 1 to PageCount draws nothing, not even the heading.
    if (page < 1 || page > PageCount())
        return;
    DrawHeading(canvas, page);
    const size_t first = pageStarts_[size_t(page - 1)];
    // The last page runs to the end of the blocks.
    const size_t end =
        size_t(page) < pageStarts_.size() ? pageStarts_[size_t(page)] : blocks_.size();
    int y = TableTop + rowHeight_;
    for (size_t b = first; b < end; ++b) {
        DrawBlock(canvas, blocks_[b], y);
        y += blocks_[b].rows * rowHeight_;
    }
}

} // namespace kelvaro
