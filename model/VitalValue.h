#pragma once
#include <QStringView>
#include <optional>

namespace kelvaro
{

// A decimal text such as "36.9" in tenths (369), truncated toward zero and read
// from the digits themselves so that no binary rounding creeps in; nothing when
// the text is not a plain decimal number.
std::optional<int> TenthsOf(QStringView text);
// A whole number such as "72"; nothing when the text is not one.
std::optional<int> WholeNumberOf(QStringView text);

// The values the chart page plots, both ends included; others it leaves out.
struct PlotRange {
    int lowest, highest;
    constexpr bool Holds(int value) const { return value >= lowest && value <= highest; }
};
inline constexpr PlotRange TemperatureTenthsPlotted{340, 420};
inline constexpr PlotRange PulsePlotted{20, 180}; // pulse and heart rate, per minute

} // namespace kelvaro
