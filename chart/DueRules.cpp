/*
 * Decides how many temperature measurements a patient needs on a day and in which four-hour slots.
 * DueOnDay tests six rules against the chart's days and keeps the one asking for the most times;
 * the rules are warning score, high fever, fever, post-operation, new admission and routine.
 * DueInSlot maps that count to the slots holding its clock hours. SlotHolding and SlotOfHour
 * convert between clock time and chart slots shifted by the start hour.
 */
#include "chart/DueRules.h"

#include "chart/WarningScore.h"
#include "model/EntryValues.h"

#include <array>

namespace kelvaro
{

namespace
{

QString DateKey(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Every day of the chart from `days` days before `day` up to `day`.
template <typename Test>
bool AnyDayBefore(const TemperatureDataMap& chart, const QDate& day, int days, Test test)
{
    // The range is inclusive: `days` = 1 checks the day itself and the day before. Dates without a
    // stored day are skipped.
    for (int back = 0; back <= days; ++back) {
        const auto found = chart.find(DateKey(day.addDays(-back)));
        if (found != chart.end() && test(found->second))
            return true;
    }
    return false;
}

// A temperature of any route at or above `threshold`; words such as 不升 are no number.
bool ReachesTemperature(const TemperatureData& day, double threshold)
{
    for (const SlotTexts TemperatureData::*route :
         {&TemperatureData::YB, &TemperatureData::KB, &TemperatureData::GB}) {
        for (const QString& text : day.*route) {
            bool number = false;
            const double value = text.trimmed().toDouble(&number);
            if (number && value >= threshold)
                return true;
        }
    }
    return false;
}

bool HasOperation(const TemperatureData& day)
{
    const QStringList operations = {QStringLiteral("手术"), QStringLiteral("手术二"),
                                    QStringLiteral("分娩")};
    // Event and Event2 of each slot are compared, trimmed, against the exact names.
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (operations.contains(day.Event[size_t(slot)].trimmed()) ||
            operations.contains(day.Event2[size_t(slot)].trimmed()))
            return true;
    }
    return false;
}

// Every slot while the patient's latest score calls for closer watch.
std::pair<DueVerdict, bool> WarningRule(const DueParameters& p, const TemperatureDataMap& days,
                                        const QDate& day, int startHour)
{
    const std::optional<EarlyWarningScore> score = LatestCompleteScore(p, days, day, startHour);
    // Without a score, or below Watch, the rule does not apply. Its SlotCount times then never
    // take part in the choice.
    if (!score || score->level < WarningLevel::Watch)
        return {{SlotCount, {}}, false};
    return {{SlotCount,
             QStringLiteral("预警 %1 %2").arg(WarningMethodName(score->method)).arg(*score->total)},
            true};
}

} // namespace

DueVerdict DueOnDay(const DueParameters& p, const TemperatureDataMap& days, const QDate& admitted,
                    const QDate& day, int startHour)
{
    const auto fever = [](double threshold) {
        return [threshold](const TemperatureData& d) { return ReachesTemperature(d, threshold); };
    };
    // stayDay is 0 on the admission day, so NewAdmissionDays = 3 covers stay days 0, 1 and 2.
    const qint64 stayDay = admitted.daysTo(day);
    const std::array<std::pair<DueVerdict, bool>, 6> rules = {{
        WarningRule(p, days, day, startHour),
        {{p.HighFeverTimes, QStringLiteral("高热")},
         AnyDayBefore(days, day, 1, fever(p.HighFever))},
        {{p.FeverTimes, QStringLiteral("发热")},
         AnyDayBefore(days, day, p.FeverDays, fever(p.Fever))},
        {{p.PostOpTimes, QStringLiteral("术后")},
         AnyDayBefore(days, day, p.PostOpDays, HasOperation)},
        {{p.NewAdmissionTimes, QStringLiteral("新入院")},
         stayDay >= 0 && stayDay < p.NewAdmissionDays},
        {{p.RoutineTimes, QStringLiteral("常规")}, true},
    }};
    DueVerdict verdict;
    // The strict `>` keeps the earlier rule on a tie, so the array order is the tie order. If
    // every applying rule asks for 0 times, the verdict stays empty.
    for (const auto& [rule, applies] : rules) {
        if (applies && rule.times > verdict.times)
            verdict = rule;
    }
    return verdict;
}

bool DueInSlot(int times, int startHour, int slot)
{
    // Six or more times cover every slot.
    if (times >= 6)
        return true;
    const QList<int> hours = times >= 4   ? QList<int>{6, 10, 14, 18}
                             : times >= 2 ? QList<int>{6, 14}
                             : times >= 1 ? QList<int>{14}
                                          : QList<int>{};
    const int begins = SlotHour(startHour, slot);
    for (const int hour : hours) {
        // An hour falls in a slot when it lies 0 to 3 hours after the slot's start, counted modulo
        // 24. For a slot starting at 10, hour 10 gives 0 and counts, while hour 14 gives 4 and
        // does not. For a slot starting at 22, hour 1 gives (1-22+24)%24 = 3 and counts.
        if ((hour - begins + 24) % 24 < 4)
            return true;
    }
    return false;
}

bool SlotHasTemperature(const TemperatureDataMap& days, const QDate& day, int slot)
{
    const auto found = days.find(DateKey(day));
    if (found == days.end())
        return false;
    const TemperatureData& d = found->second;
    const size_t i = size_t(slot);
    return !d.YB[i].trimmed().isEmpty() || !d.KB[i].trimmed().isEmpty() ||
           !d.GB[i].trimmed().isEmpty();
}

ChartSlot SlotHolding(int startHour, const QDateTime& moment)
{
    // Shifting back by the start hour moves earlier hours onto the day before, and hour/4 then
    // gives the slot. With start hour 2, 01:30 on 03-08 becomes 23:30 on 03-07, which is slot 5,
    // and 14:00 becomes 12:00, which is slot 3.
    const QDateTime shifted = moment.addSecs(-3600 * qint64(startHour));
    return {shifted.date(), shifted.time().hour() / 4};
}

std::optional<int> SlotOfHour(int startHour, int hour)
{
    // Hour 24 is accepted and taken modulo 24, so 24 and 0 find the same slot.
    if (hour < 0 || hour > 24)
        return std::nullopt;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (SlotHour(startHour, slot) == hour % 24)
            return slot;
    }
    return std::nullopt;
}

} // namespace kelvaro
