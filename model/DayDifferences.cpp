/*
 * Compares a stored day with a typed one, item by item, through a Collector that appends a
 * DayDifference whenever two texts differ. Each slot compares its editable fields, both events
 * with their times, and the ventilator flag as shown. Then come the daily editable fields and, for
 * Record only, the values with no control. The DayItems choice lives in the Collector and changes
 * how event times count and whether the unshown values are compared.
 */
#include "model/DayDifferences.h"

#include "model/EntryFields.h"
#include "model/EntryValues.h"

namespace kelvaro
{

namespace
{

QString VentilatorShown(const QString& stored)
{
    // Both sides are compared as shown, so two stored texts that VentilatorInUse judges alike
    // report no difference.
    return VentilatorInUse(stored) ? QStringLiteral("是") : QStringLiteral("否");
}

class Collector
{
public:
    Collector(std::vector<DayDifference>& found, DayItems items) : found_(found), items_(items) {}
    void Compare(const QString& item, const QString& stored, const QString& typed)
    {
        // Exact text equality: case and spaces count, and an empty text differs from any non-empty
        // one.
        if (stored != typed)
            found_.push_back({item, stored, typed});
    }
    // An event's time as the day keeps it.
    QString EventTime(const QString& event, const QString& time) const
    {
        // For Record, a time beside an empty event reads as empty, so a time the picker still
        // holds after its event was cleared is not reported. For Entry the time counts as typed.
        return items_ == DayItems::Record && event.isEmpty() ? QString() : time;
    }
    bool Record() const { return items_ == DayItems::Record; }

private:
    std::vector<DayDifference>& found_;
    DayItems items_;
};

void CompareEvents(Collector& collect, const QString& hour, const TemperatureData& stored,
                   const TemperatureData& typed, size_t i)
{
    const struct {
        const char* item;
        SlotTexts TemperatureData::*event;
        SlotTexts TemperatureData::*time;
    } events[] = {
        {"事件1", &TemperatureData::Event, &TemperatureData::EventTime},
        {"事件2", &TemperatureData::Event2, &TemperatureData::EventTime2},
    };
    for (const auto& [item, event, time] : events) {
        // The item name is the hour prefix followed by the event's label, and its time adds a
        // further suffix, as the dialog names them.
        const QString name = hour + QString::fromUtf8(item);
        collect.Compare(name, (stored.*event)[i], (typed.*event)[i]);
        collect.Compare(name + QStringLiteral("时间"),
                        collect.EventTime((stored.*event)[i], (stored.*time)[i]),
                        collect.EventTime((typed.*event)[i], (typed.*time)[i]));
    }
}

void CompareSlot(Collector& collect, const TemperatureData& stored, const TemperatureData& typed,
                 int startHour, int slot)
{
    // The slot index must lie within SlotTexts; DayDifferences passes only 0 to SlotCount-1.
    const auto i = size_t(slot);
    const QString hour = SlotItemName(startHour, slot, {}); // "14点 ", each item after it
    for (const SlotEditField& field : SlotEditFields())
        collect.Compare(hour + field.Item(), (stored.*field.value)[i], (typed.*field.value)[i]);
    CompareEvents(collect, hour, stored, typed, i);
    collect.Compare(hour + QStringLiteral("呼吸机"), VentilatorShown(stored.HXJ[i]),
                    VentilatorShown(typed.HXJ[i]));
}

// Kept in the document, though no control shows them.
void CompareUnshown(Collector& collect, const TemperatureData& stored, const TemperatureData& typed)
{
    const struct {
        const char* item;
        QString TemperatureData::*value;
    } unshown[] = {
        {"CHTS", &TemperatureData::CHTS},
        {"SG", &TemperatureData::SG},
        {"NL", &TemperatureData::NL},
    };
    // These use the document's attribute name as the item, since no dialog label exists for them.
    for (const auto& [item, value] : unshown)
        collect.Compare(QString::fromUtf8(item), stored.*value, typed.*value);
}

} // namespace

std::vector<DayDifference> DayDifferences(const TemperatureData& stored,
                                          const TemperatureData& typed, int startHour,
                                          DayItems items)
{
    std::vector<DayDifference> found;
    Collector collect(found, items);
    // Slots come first and in order, so the result lists differences in page order before the
    // daily values.
    for (int slot = 0; slot < SlotCount; ++slot)
        CompareSlot(collect, stored, typed, startHour, slot);
    for (const DailyEditField& field : DailyEditFields())
        collect.Compare(field.Item(), stored.*field.value, typed.*field.value);
    if (collect.Record())
        CompareUnshown(collect, stored, typed);
    return found;
}

} // namespace kelvaro
