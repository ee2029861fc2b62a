/*
 * Scores one chart slot by MEWS or NEWS2. Each item's value is read from the slot's texts, and a
 * Scorer either records its points from a table of bands or lists the item as missing. Only when
 * nothing is missing is a total summed and turned into a level: by the adjustable MEWS thresholds,
 * or by NEWS2's fixed cut-offs together with whether any single item scored 3. The remaining
 * functions turn methods, levels and scores into display text.
 */
#include "model/EarlyWarning.h"

#include "model/EntryValues.h"
#include "model/VitalValue.h"

#include <array>
#include <climits>
#include <initializer_list>

namespace kelvaro
{

namespace
{

// A band: values up to `upTo` (inclusive) above the band before it score `points`.
struct Band {
    int upTo;
    int points;
};
using Bands = std::initializer_list<Band>;

// Bands are tried in order, and the first whose upTo is at least the value wins. For example, a
// MEWS systolic pressure of 75 passes 70, stops at 80 and scores 2. The tables end at INT_MAX, so
// the fallback 0 is not reached through them.
int PointsOf(int value, Bands bands)
{
    for (const Band& band : bands) {
        if (value <= band.upTo)
            return band.points;
    }
    return 0;
}

// The second text is read only when the first holds no whole number: MEWS heart rate prefers 心率
// over 脉搏, and NEWS2 prefers 脉搏 over 心率.
std::optional<int> FirstWhole(const QString& preferred, const QString& other)
{
    if (const auto value = WholeNumberOf(preferred))
        return value;
    return WholeNumberOf(other);
}

// The temperature in tenths from 腋表, 口表 or 肛表, the first that reads;
// "不升" (too low for the thermometer) lies below every band.
std::optional<int> TemperatureTenths(const TemperatureData& day, size_t i)
{
    for (const SlotTexts TemperatureData::*item :
         {&TemperatureData::YB, &TemperatureData::KB, &TemperatureData::GB}) {
        const QString& text = (day.*item)[i];
        // INT_MIN lies at or below every first band, so 不升 scores 2 in MEWS and 3 in NEWS2. A text
        // that is neither 不升 nor readable passes on to the next thermometer.
        if (text.trimmed() == QStringLiteral("不升"))
            return INT_MIN;
        if (const auto tenths = TenthsOf(text))
            return tenths;
    }
    return std::nullopt;
}

// The systolic pressure of "120/80" (or of a lone "120").
std::optional<int> Systolic(const TemperatureData& day, int slot, int startHour)
{
    // Only the text before the first slash is read: "120/80" gives 120.
    return WholeNumberOf((day.*SlotBloodPressure(startHour, slot)).section(u'/', 0, 0));
}

// The index into ConsciousnessLevels.
std::optional<int> Consciousness(const QString& text)
{
    // The trimmed text must match a level exactly. Its index is what the scoring tables use, so
    // the order of ConsciousnessLevels matters.
    const qsizetype index = ConsciousnessLevels().indexOf(text.trimmed());
    if (index < 0)
        return std::nullopt;
    return int(index);
}

// Oxygen: 1 on oxygen, 0 on room air (an empty flow or 0 with a saturation
// measured), nothing when that cannot be told.
std::optional<int> OnOxygen(const QString& flow, bool saturationMeasured)
{
    // With no flow entered, a measured saturation counts as room air. Without one, the item is
    // missing.
    if (flow.trimmed().isEmpty())
        return saturationMeasured ? std::optional<int>(0) : std::nullopt;
    const auto tenths = TenthsOf(flow);
    if (!tenths || *tenths < 0)
        return std::nullopt;
    // For example, 2 L/min gives 20 tenths, hence 1, which NEWS2 doubles to 2 points.
    return *tenths > 0 ? 1 : 0;
}

class Scorer
{
public:
    explicit Scorer(EarlyWarningScore& score) : score_(score) {}
    // Missing names and points are appended in call order, so the order of the Item calls in
    // ScoreMews and ScoreNews2 is the order shown by PointsText and Brief.
    template <typename Points> void Item(const char* name, std::optional<int> value, Points points)
    {
        const QString item = QString::fromUtf8(name);
        if (!value) {
            score_.missing << item;
            return;
        }
        score_.points.push_back({item, points(*value)});
    }
    int Total() const
    {
        int total = 0;
        for (const WarningItemPoints& item : score_.points)
            total += item.points;
        return total;
    }
    bool AnyThree() const
    {
        for (const WarningItemPoints& item : score_.points)
            if (item.points == 3)
                return true;
        return false;
    }

private:
    EarlyWarningScore& score_;
};

void ScoreMews(Scorer& item, const TemperatureData& day, int slot, int startHour)
{
    const auto i = size_t(slot);
    item.Item("收缩压", Systolic(day, slot, startHour), [](int v) {
        return PointsOf(v, {{70, 3}, {80, 2}, {100, 1}, {199, 0}, {INT_MAX, 2}});
    });
    item.Item("心率", FirstWhole(day.XL[i], day.MB[i]), [](int v) {
        return PointsOf(v, {{40, 2}, {50, 1}, {100, 0}, {110, 1}, {129, 2}, {INT_MAX, 3}});
    });
    item.Item("呼吸", WholeNumberOf(day.HX[i]), [](int v) {
        return PointsOf(v, {{8, 2}, {14, 0}, {20, 1}, {29, 2}, {INT_MAX, 3}});
    });
    item.Item("体温", TemperatureTenths(day, i), [](int v) {
        return PointsOf(v, {{349, 2}, {384, 0}, {INT_MAX, 2}});
    });
    item.Item("意识", Consciousness(day.YS[i]), [](int v) {
        static constexpr std::array points{0, 1, 1, 2, 3}; // 新发意识模糊 as 对声音有反应
        return points[size_t(v)];
    });
}

void ScoreNews2(Scorer& item, const TemperatureData& day, int slot, int startHour)
{
    const auto i = size_t(slot);
    const std::optional<int> saturation = WholeNumberOf(day.SPO2[i]);
    item.Item("呼吸", WholeNumberOf(day.HX[i]), [](int v) {
        return PointsOf(v, {{8, 3}, {11, 1}, {20, 0}, {24, 2}, {INT_MAX, 3}});
    });
    item.Item("血氧", saturation, [](int v) {
        return PointsOf(v, {{91, 3}, {93, 2}, {95, 1}, {INT_MAX, 0}});
    });
    item.Item("吸氧", OnOxygen(day.XYL[i], saturation.has_value()),
              [](int oxygen) { return oxygen * 2; });
    item.Item("收缩压", Systolic(day, slot, startHour), [](int v) {
        return PointsOf(v, {{90, 3}, {100, 2}, {110, 1}, {219, 0}, {INT_MAX, 3}});
    });
    item.Item("脉搏", FirstWhole(day.MB[i], day.XL[i]), [](int v) {
        return PointsOf(v, {{40, 3}, {50, 1}, {90, 0}, {110, 1}, {130, 2}, {INT_MAX, 3}});
    });
    // Every level other than 清醒 scores 3.
    item.Item("意识", Consciousness(day.YS[i]), [](int v) { return v == 0 ? 0 : 3; });
    item.Item("体温", TemperatureTenths(day, i), [](int v) {
        // Temperatures are in tenths: 35.0 gives 350 and scores 3, and 38.5 gives 385 and scores
        // 1.
        return PointsOf(v, {{350, 3}, {360, 1}, {380, 0}, {390, 1}, {INT_MAX, 2}});
    });
}

WarningLevel MewsLevel(int total, const MewsThresholds& thresholds)
{
    // The highest threshold is tried first. With the defaults 4/6/9, a total of 7 is Doctor and 3
    // is Routine.
    if (total >= thresholds.rescue)
        return WarningLevel::Emergency;
    if (total >= thresholds.doctor)
        return WarningLevel::Doctor;
    if (total >= thresholds.watch)
        return WarningLevel::Watch;
    return WarningLevel::Routine;
}

WarningLevel News2Level(int total, bool anyThree)
{
    if (total >= 7)
        return WarningLevel::Emergency;
    if (total >= 5)
        return WarningLevel::Doctor;
    // Below 5, a single 3-point item still raises the level to Watch.
    return anyThree ? WarningLevel::Watch : WarningLevel::Routine;
}

} // namespace

QString WarningMethodName(WarningMethod method)
{
    switch (method) {
    case WarningMethod::MEWS:
        return QStringLiteral("MEWS");
    case WarningMethod::NEWS2:
        return QStringLiteral("NEWS2");
    case WarningMethod::None:
        break;
    }
    // None, and any value the switch does not name, reads 不使用.
    return QStringLiteral("不使用");
}

std::optional<WarningMethod> WarningMethodOf(const QString& name)
{
    for (const WarningMethod method :
         {WarningMethod::MEWS, WarningMethod::NEWS2, WarningMethod::None}) {
        // Matching trims and ignores case: " news2" gives NEWS2, and 不使用 gives None.
        if (name.trimmed().compare(WarningMethodName(method), Qt::CaseInsensitive) == 0)
            return method;
    }
    return std::nullopt;
}

const QStringList& ConsciousnessLevels()
{
    static const QStringList levels = {"清醒", "新发意识模糊", "对声音有反应", "对疼痛有反应",
                                       "无反应"};
    return levels;
}

QString EarlyWarningScore::LevelName() const
{
    if (!total)
        return {};
    static const QStringList mews = {"常规", "密切观察", "通知医生", "抢救"};
    static const QStringList news2 = {"低危", "低中危", "中危", "高危"};
    // The level's number indexes both lists, so the enum order must follow the list order.
    return (method == WarningMethod::NEWS2 ? news2 : mews).at(int(level));
}

QString EarlyWarningScore::PointsText() const
{
    QStringList parts;
    for (const WarningItemPoints& item : points)
        parts << QStringLiteral("%1=%2").arg(item.item).arg(item.points);
    return parts.join(u' ');
}

QString EarlyWarningScore::Brief() const
{
    if (!total)
        return QStringLiteral("缺 ") + missing.join(QStringLiteral("、"));
    return QStringLiteral("%1 %2").arg(*total).arg(LevelName());
}

QString EarlyWarningScore::Summary() const
{
    return WarningMethodName(method) + u' ' + Brief();
}

EarlyWarningScore ScoreSlot(const TemperatureData& day, int slot, int startHour,
                            WarningMethod method, const MewsThresholds& thresholds)
{
    EarlyWarningScore score;
    score.method = method;
    // This returns with no total and nothing missing, so no item is scored.
    if (method == WarningMethod::None || slot < 0 || slot >= SlotCount)
        return score;
    Scorer item(score);
    if (method == WarningMethod::MEWS)
        ScoreMews(item, day, slot, startHour);
    else
        ScoreNews2(item, day, slot, startHour);
    // Any missing item leaves total empty and level at Routine.
    if (!score.missing.isEmpty())
        return score;
    score.total = item.Total();
    score.level = method == WarningMethod::MEWS ? MewsLevel(*score.total, thresholds)
                                                : News2Level(*score.total, item.AnyThree());
    return score;
}

bool SlotHoldsObservations(const TemperatureData& day, int slot)
{
    const auto i = size_t(slot);
    // Blood pressure is a daily value, so it is not among the slot's items.
    for (const SlotTexts TemperatureData::*item :
         {&TemperatureData::YB, &TemperatureData::KB, &TemperatureData::GB, &TemperatureData::MB,
          &TemperatureData::XL, &TemperatureData::HX, &TemperatureData::WLJW,
          &TemperatureData::SPO2, &TemperatureData::XYL, &TemperatureData::YS,
          &TemperatureData::TT}) {
        if (!(day.*item)[i].trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace kelvaro
