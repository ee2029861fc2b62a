/*
 * Scores a chart day with the early warning method and the MEWS thresholds held in the ward's
 * parameters. It also finds the latest slot whose score is complete.
 */
#include "chart/WarningScore.h"

namespace kelvaro
{

WarningMethod WardWarningMethod(const DueParameters& parameters)
{
    // A method text that WarningMethodOf does not recognise falls back to MEWS.
    return WarningMethodOf(parameters.WarningMethod).value_or(WarningMethod::MEWS);
}

MewsThresholds WardMewsThresholds(const DueParameters& parameters)
{
    return {parameters.MewsWatch, parameters.MewsDoctor, parameters.MewsRescue};
}

EarlyWarningScore WardScore(const DueParameters& parameters, const TemperatureData& day, int slot,
                            int startHour)
{
    return ScoreSlot(day, slot, startHour, WardWarningMethod(parameters),
                     WardMewsThresholds(parameters));
}

std::optional<EarlyWarningScore> LatestCompleteScore(const DueParameters& parameters,
                                                     const TemperatureDataMap& days,
                                                     const QDate& day, int startHour)
{
    if (WardWarningMethod(parameters) == WarningMethod::None)
        return std::nullopt;
    // The day is searched before the day before it, and within a day the slots run from last to
    // first, so the first complete score found is the latest one.
    for (const QDate& date : {day, day.addDays(-1)}) {
        const auto found = days.find(date.toString(QStringLiteral("yyyy-MM-dd")));
        if (found == days.end())
            continue;
        for (int slot = SlotCount - 1; slot >= 0; --slot) {
            EarlyWarningScore score = WardScore(parameters, found->second, slot, startHour);
            if (score.Complete())
                return score;
        }
    }
    return std::nullopt;
}

} // namespace kelvaro
