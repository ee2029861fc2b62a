#pragma once
#include "db/DueParameters.h"
#include "model/EarlyWarning.h"

#include <QDate>
#include <optional>

namespace kelvaro
{

// The early warning score as the ward's parameters ask for it: the method of
// "预警评分方法" and the MEWS thresholds stored beside it.
WarningMethod WardWarningMethod(const DueParameters& parameters);
MewsThresholds WardMewsThresholds(const DueParameters& parameters);
EarlyWarningScore WardScore(const DueParameters& parameters, const TemperatureData& day, int slot,
                            int startHour);

// The latest complete score of `day` or the day before, slots taken from the
// last back; nothing when neither day has one or no method is used.
std::optional<EarlyWarningScore> LatestCompleteScore(const DueParameters& parameters,
                                                     const TemperatureDataMap& days,
                                                     const QDate& day, int startHour);

} // namespace kelvaro
