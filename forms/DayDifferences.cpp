/*
 * Compares a stored day with a typed one item by item. A Collector records each pair whose shown
 * texts differ, so the result keeps the order of comparison: for every slot its edit fields, its
 * two events with their times and its ventilator flag, then the daily fields.
 */
#include "forms/DayDifferences.h"

#include "model/EntryFields.h"
#include "model/EntryValues.h"

namespace kelvaro
{

namespace
{

QString VentilatorShown(const QString& stored)
{
    // Compares by meaning, so two different stored texts that both mean in use read "是" and make
    // no difference.
    return VentilatorInUse(stored) ? QStringLiteral("是") : QStringLiteral("否");
}

class Collector
{
public:
    explicit Collector(std::vector<DayDifference>& found) : found_(found) {}
    void Compare(const QString& item, const QString& stored, const QString& typed)
    {
        if (stored != typed)
            found_.push_back({item, stored, typed});
    }

private:
    std::vector<DayDifference>& found_;
};

void CompareSlot(Collector& collect, const TemperatureData& stored, const TemperatureData& typed,
                 int startHour, int slot)
{
    const auto i = size_t(slot);
    // Prefixes the slot's hour to the item, giving names such as "6点 腋表".
    const auto named = [&](const QString& item) { return SlotItemName(startHour, slot, item); };
    for (const SlotEditField& field : SlotEditFields())
        collect.Compare(named(field.Item()), (stored.*field.value)[i], (typed.*field.value)[i]);
    // The events are listed by pointer to member so each one is compared like the edit fields.
    const struct {
        const char* item;
        SlotTexts TemperatureData::*value;
    } events[] = {
        {"事件1", &TemperatureData::Event},
        {"事件1时间", &TemperatureData::EventTime},
        {"事件2", &TemperatureData::Event2},
        {"事件2时间", &TemperatureData::EventTime2},
    };
    for (const auto& [item, value] : events)
        collect.Compare(named(QString::fromUtf8(item)), (stored.*value)[i], (typed.*value)[i]);
    collect.Compare(named(QStringLiteral("呼吸机")), VentilatorShown(stored.HXJ[i]),
                    VentilatorShown(typed.HXJ[i]));
}

} // namespace

std::vector<DayDifference> DayDifferences(const TemperatureData& stored,
                                          const TemperatureData& typed, int startHour)
{
    std::vector<DayDifference> found;
    Collector collect(found);
    for (int slot = 0; slot < SlotCount; ++slot)
        CompareSlot(collect, stored, typed, startHour, slot);
    for (const DailyEditField& field : DailyEditFields())
        collect.Compare(field.Item(), stored.*field.value, typed.*field.value);
    return found;
}

} // namespace kelvaro
