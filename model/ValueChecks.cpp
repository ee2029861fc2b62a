/*
 * Checks chart values a nurse typed and gives a reason for each doubtful one. Both
 * ImplausibleReason overloads pick a checker by comparing the member pointer they get with the
 * chart's fields, and each checker parses the text and tests a range.
 */
#include "model/ValueChecks.h"

#include "model/EarlyWarning.h"
#include "model/EntryFields.h"
#include "model/VitalValue.h"

#include <QRegularExpression>

namespace kelvaro
{

namespace
{

using SlotItem = SlotTexts TemperatureData::*;

std::optional<QString> TemperatureDoubt(const QString& text)
{
    const std::optional<int> tenths = TenthsOf(text);
    if (!tenths)
        return QStringLiteral("不是数字，体温单上无法绘制");
    // The range is compared in tenths, so "42" and "42.0" both read 420 and pass, while "42.1"
    // reads 421 and fails.
    if (!TemperatureTenthsPlotted.Holds(*tenths))
        return QStringLiteral("不在34.0～42.0℃之间，体温单上不绘制");
    return std::nullopt;
}

// A count per minute, whole as the page reads it.
std::optional<QString> RateDoubt(const QString& text, PlotRange usual, const QString& beyond)
{
    // Only whole numbers are read: "72.5" fails toInt and is reported as not a whole number rather
    // than as out of range.
    const std::optional<int> rate = WholeNumberOf(text);
    if (!rate)
        return QStringLiteral("不是整数，体温单上无法绘制");
    // `beyond` follows the range message: the note that the page will not plot it for pulse,
    // nothing for respiration.
    if (!usual.Holds(*rate))
        return QStringLiteral("不在%1～%2次/分之间").arg(usual.lowest).arg(usual.highest) + beyond;
    return std::nullopt;
}

std::optional<QString> BloodPressureDoubt(const QString& text)
{
    // Allows one to three digits on each side of the slash, with spaces around them; "120 / 80"
    // matches, "120/80/60" does not.
    static const QRegularExpression pair(QStringLiteral("^\\s*(\\d{1,3})\\s*/\\s*(\\d{1,3})\\s*$"));
    const QRegularExpressionMatch match = pair.match(text);
    if (!match.hasMatch())
        return QStringLiteral("不是“收缩压/舒张压”的写法");
    // Equal values fail too: "80/80" is refused.
    if (match.captured(1).toInt() <= match.captured(2).toInt())
        return QStringLiteral("收缩压不高于舒张压");
    return std::nullopt;
}

// A whole number within `range`, as a score reads it.
std::optional<QString> WholeDoubt(const QString& text, PlotRange range, const QString& unit)
{
    const std::optional<int> value = WholeNumberOf(text);
    if (!value)
        return QStringLiteral("不是整数");
    if (!range.Holds(*value))
        return QStringLiteral("不在%1～%2%3之间").arg(range.lowest).arg(range.highest).arg(unit);
    return std::nullopt;
}

// Litres a minute, 0 to 15; 0 is room air.
std::optional<QString> OxygenDoubt(const QString& text)
{
    const std::optional<int> tenths = TenthsOf(text);
    if (!tenths)
        return QStringLiteral("不是数字");
    // The limits are in tenths, so 15.0 L/min is 150, and "15.05" truncates to 150 and passes.
    if (*tenths < 0 || *tenths > 150)
        return QStringLiteral("不在0～15L/min之间");
    return std::nullopt;
}

std::optional<QString> ConsciousnessDoubt(const QString& text)
{
    if (ConsciousnessLevels().contains(text.trimmed()))
        return std::nullopt;
    return QStringLiteral("应为") + ConsciousnessLevels().join(QStringLiteral("、"));
}

bool Unchecked(const QString& text)
{
    // Blank text or a value word is never checked, so it passes for every item.
    return text.trimmed().isEmpty() || ValueWord(text);
}

} // namespace

std::optional<QString> ImplausibleReason(SlotItem item, const QString& text)
{
    if (Unchecked(text))
        return std::nullopt;
    // A slot item not named in any branch, such as Event or Memo, falls through and passes.
    if (item == &TemperatureData::YB || item == &TemperatureData::KB ||
        item == &TemperatureData::GB || item == &TemperatureData::WLJW)
        return TemperatureDoubt(text);
    if (item == &TemperatureData::MB || item == &TemperatureData::XL)
        return RateDoubt(text, PulsePlotted, QStringLiteral("，体温单上不绘制"));
    if (item == &TemperatureData::HX)
        return RateDoubt(text, {1, 100}, QString());
    if (item == &TemperatureData::SPO2)
        return WholeDoubt(text, {50, 100}, QStringLiteral("%"));
    if (item == &TemperatureData::XYL)
        return OxygenDoubt(text);
    if (item == &TemperatureData::YS)
        return ConsciousnessDoubt(text);
    if (item == &TemperatureData::TT)
        return WholeDoubt(text, {0, 10}, QString());
    return std::nullopt;
}

std::optional<QString> ImplausibleReason(QString TemperatureData::*item, const QString& text)
{
    // Among daily values only the two blood pressures are checked.
    if (Unchecked(text) || (item != &TemperatureData::XY1 && item != &TemperatureData::XY2))
        return std::nullopt;
    return BloodPressureDoubt(text);
}

QString ImplausibleValue::Line() const
{
    return QStringLiteral("%1：%2（%3）").arg(item, value, reason);
}

std::vector<ImplausibleValue> ImplausibleValues(const TemperatureData& day, int startHour)
{
    std::vector<ImplausibleValue> found;
    // Slots are the outer loop and fields the inner one, so the list reads slot by slot.
    for (int slot = 0; slot < SlotCount; ++slot) {
        for (const SlotEditField& field : SlotEditFields()) {
            const QString& text = (day.*field.value)[size_t(slot)];
            // A slot finding keeps its slot and slotValue and leaves dailyValue null; a daily one
            // uses slot -1 and dailyValue instead.
            if (const auto reason = ImplausibleReason(field.value, text))
                found.push_back({SlotItemName(startHour, slot, field.Item()), text, *reason, slot,
                                 field.value, nullptr});
        }
    }
    for (const DailyEditField& field : DailyEditFields()) {
        const QString& text = day.*field.value;
        if (const auto reason = ImplausibleReason(field.value, text))
            found.push_back({field.Item(), text, *reason, -1, nullptr, field.value});
    }
    return found;
}

bool ValueWord(const QString& text)
{
    // The whole trimmed text must equal a word; a word inside longer text does not count.
    static const QStringList words = {"不升", "拒测", "卧床", "轮椅", "平车", "外出", "请假"};
    return words.contains(text.trimmed());
}

} // namespace kelvaro
