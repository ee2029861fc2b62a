#include "forms/DayDifferences.h"

#include "forms/EditDataFields.h"
#include "model/EntryValues.h"

namespace kelvaro
{

namespace
{

// "腋表：" names the item "腋表".
QString ItemName(const QString& label)
{
    return label.endsWith(u'：') ? label.chopped(1) : label;
}

QString VentilatorShown(const QString& stored)
{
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
    const QString hour = SlotCaption(startHour, slot) + QStringLiteral("点 ");
    for (const SlotEditField& field : SlotEditFields())
        collect.Compare(hour + ItemName(field.label), (stored.*field.value)[i],
                        (typed.*field.value)[i]);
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
        collect.Compare(hour + QString::fromUtf8(item), (stored.*value)[i], (typed.*value)[i]);
    collect.Compare(hour + QStringLiteral("呼吸机"), VentilatorShown(stored.HXJ[i]),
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
        collect.Compare(ItemName(field.label), stored.*field.value, typed.*field.value);
    return found;
}

} // namespace kelvaro
