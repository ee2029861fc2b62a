#pragma once

namespace kelvaro
{

class ChartContent;

// One page of a set printed together: a chart and which of its weeks.
struct ChartWeek {
    const ChartContent* chart = nullptr;
    int week = 1;
};

} // namespace kelvaro
