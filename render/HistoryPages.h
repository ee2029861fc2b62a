#pragma once
#include "model/HistoryLine.h"

#include <QSize>
#include <QStringList>

#include <array>
#include <vector>

namespace kelvaro
{

class Canvas;

// The list of a chart's changes laid out on pages of the chart page's size,
// for the patient's file: a title, whose chart and which days, the column
// titles on every page, a cell too long for its column wrapped onto further
// rows of its line, and "第 N 页 共 M 页" at the foot. Laid out with the page
// font's 96-dpi metrics, so that a page is the same on every canvas.
class HistoryPages
{
public:
    explicit HistoryPages(HistoryReport report);

    // At least one: a list without lines still prints its heading.
    int PageCount() const { return int(pageStarts_.size()); }
    // Page pixels, as a chart page without offset.
    static QSize PageSize();
    // Draws page `page` (from 1) onto the canvas.
    void DrawPage(Canvas& canvas, int page) const;

private:
    static constexpr int Columns = 7;
    struct Block {
        std::array<QStringList, Columns> cells; // each cell's rows
        int rows = 1;
    };

    void DrawHeading(Canvas& canvas, int page) const;
    void DrawBlock(Canvas& canvas, const Block& block, int y) const;

    HistoryReport report_;
    std::vector<Block> blocks_;
    std::vector<size_t> pageStarts_; // the first block of each page
    int charWidth_ = 0;
    int rowHeight_ = 0;
};

} // namespace kelvaro
