/*
 * Makes up a plausible temperature chart for a demo stay, one TemperatureData for each chart day
 * from admission to the last day. DemoChart walks the dates and hands each one to a fresh
 * DayFiller. The filler picks the measured slots from the stay's settings and fills them with
 * vital signs drawn around values typical for the age. It then adds the day's events, daily totals
 * and one log line. Each day's generators are seeded from the stay's seed and the day number, so a
 * day's values do not depend on the days before it.
 */
#include "cli/DemoChart.h"

#include "chart/DueRules.h"

#include <QRandomGenerator>

#include <optional>

namespace kelvaro
{

namespace
{

// Slot i stands for 2 + 4·i o'clock with the default start hour.
int SlotOf(const QTime& time)
{
    // Example: 09:30 gives (9 + 22) % 24 / 4 = 1, the 6 o'clock slot; 01:00 gives 23 / 4 = 5, the
    // last slot of the chart day that began at 2.
    return ((time.hour() + 24 - 2) % 24) / 4;
}

constexpr int DemoStartHour = 2;

// What is usual at an age: a newborn, an infant, a child, an adult.
struct AgeVitals {
    int pulse, breath, systolic, diastolic;
    double weight;      // kg
    int intake, output; // ml a day
};

// The age bands are under 28 days, under a year and under 18 years. A child's weight adds 2 kg for
// each whole year: 2920 days gives 8 + 2 · 8 = 24 kg, and 240 days gives 3.5 + 4.8 = 8.3 kg.
AgeVitals VitalsAt(int ageDays)
{
    if (ageDays < 28)
        return {125, 40, 70, 40, 3.0 + 0.02 * ageDays, 300, 200};
    if (ageDays < 365)
        return {115, 32, 85, 50, 3.5 + 0.02 * ageDays, 700, 500};
    if (ageDays < 18 * 365)
        return {95, 22, 100, 65, 8.0 + 2.0 * (ageDays / 365), 1000, 800};
    return {72, 16, 110, 70, 50.0, 1200, 1000};
}

// The chart day and slot the demo's days end before; none for a discharge.
std::optional<ChartSlot> OpenSlot(const DemoStay& stay)
{
    if (stay.discharged)
        return std::nullopt;
    return SlotHolding(DemoStartHour, stay.until);
}

class DayFiller
{
public:
    // day_ is 0 on the admission date. Both generators are seeded from the seed and day_, so a day
    // comes out the same however many days are made.
    DayFiller(const DemoStay& stay, const QDate& date)
        : stay_(stay), date_(date), day_(int(stay.admitted.date().daysTo(date))),
          vitals_(VitalsAt(stay.ageDays + day_)), open_(OpenSlot(stay)),
          random_(stay.seed * 97 + quint32(day_)), warning_(stay.seed * 131 + quint32(day_))
    {
    }

    TemperatureData Fill()
    {
        TemperatureData data;
        data.Date = date_.toString(QStringLiteral("yyyy-MM-dd"));
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (Measured(slot))
                Measure(data, slot);
        }
        Events(data);
        Daily(data);
        data.OperationLog.push_back({QStringLiteral("1"), LogTime(), stay_.nurse});
        return data;
    }

private:
    bool Feverish() const { return stay_.fever && day_ < 4; }

    // The evening's save, or on the last day its moment: never later than now.
    QString LogTime() const
    {
        QDateTime logged(date_, QTime(20, 30));
        if (logged > stay_.until)
            logged = stay_.until;
        return logged.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    // The first four tests cut the day short: from slot 3 on the leave day, before the admission
    // slot, from the open slot on for a patient still in hospital, and after the discharge slot.
    // Past them, fever days and the first three days are measured in every slot, other days only
    // in slots 1 and 3.
    bool Measured(int slot) const
    {
        if (day_ == stay_.leaveDay && slot >= 3)
            return false;
        if (date_ == stay_.admitted.date() && slot < SlotOf(stay_.admitted.time()))
            return false;
        if (open_ && (date_ > open_->day || (date_ == open_->day && slot >= open_->slot)))
            return false;
        if (!open_ && date_ == stay_.until.date() && slot > SlotOf(stay_.until.time()))
            return false;
        return Feverish() || day_ < 3 || slot == 1 || slot == 3;
    }

    double Temperature()
    {
        // Fever gives 38.2 to 39.5 (bounded(14) is 0 to 13), otherwise 36.3 to 37.0; the day after
        // an operation adds 0.6.
        const double base =
            Feverish() ? 38.2 + 0.1 * random_.bounded(14) : 36.3 + 0.1 * random_.bounded(8);
        return stay_.surgeryDay >= 0 && day_ == stay_.surgeryDay + 1 ? base + 0.6 : base;
    }

    void Measure(TemperatureData& data, int slot)
    {
        // On that slot the memo takes the place of every other value.
        if (stay_.noRise && day_ == 1 && slot == 1) {
            data.Memo[slot] = QStringLiteral("不升");
            return;
        }
        const double temperature = Temperature();
        // route indexes this array, so it must be 0, 1 or 2.
        SlotTexts* route[] = {&data.YB, &data.KB, &data.GB};
        (*route[stay_.route])[slot] = QString::number(temperature, 'f', 1);
        // From 38.5 a cooled reading 0.8 to 1.2 lower is added; from 38 the pulse below is raised
        // by 16.
        if (temperature >= 38.5)
            data.WLJW[slot] = QString::number(temperature - 0.8 - 0.1 * random_.bounded(5), 'f', 1);
        const int pulse = vitals_.pulse + random_.bounded(20) + (temperature >= 38 ? 16 : 0);
        data.MB[slot] = QString::number(pulse);
        if (stay_.irregularHeart)
            data.XL[slot] = QString::number(pulse + 12 + random_.bounded(10));
        if (slot == 1 || slot == 3)
            data.HX[slot] = QString::number(vitals_.breath + random_.bounded(6));
        if (day_ < stay_.ventilatorDays)
            data.HXJ[slot] = QStringLiteral("TRUE");
        if (slot == 1 || slot == 3)
            Warning(data, size_t(slot));
    }

    // SpO2, oxygen, consciousness and pain where the respiration is counted;
    // from a generator of their own, so the other values stay as they were.
    void Warning(TemperatureData& data, size_t slot)
    {
        // Fever days give SpO2 from 92 to 96 and pain from 0 to 5; other days give 95 to 99 and 0
        // to 2.
        data.SPO2[slot] = QString::number((Feverish() ? 92 : 95) + warning_.bounded(5));
        if (Feverish() || day_ < stay_.ventilatorDays)
            data.XYL[slot] = QString::number(2 + warning_.bounded(2));
        data.YS[slot] = QStringLiteral("清醒");
        data.TT[slot] = QString::number(warning_.bounded(Feverish() ? 6 : 3));
    }

    void Event(TemperatureData& data, const QTime& time, const QString& name)
    {
        const int slot = SlotOf(time);
        // A slot that already holds an event puts the next one in the second pair of fields.
        const bool second = !data.Event[slot].isEmpty();
        (second ? data.Event2 : data.Event)[slot] = name;
        (second ? data.EventTime2 : data.EventTime)[slot] = time.toString(QStringLiteral("HH:mm"));
    }

    void Events(TemperatureData& data)
    {
        if (day_ == 0)
            Event(data, stay_.admitted.time(), QStringLiteral("入院"));
        if (day_ == stay_.surgeryDay)
            Event(data, QTime(9, 30), QStringLiteral("手术"));
        if (day_ == stay_.leaveDay)
            Event(data, QTime(15, 0), QStringLiteral("请假"));
        if (stay_.discharged && date_ == stay_.until.date())
            Event(data, stay_.until.time(), QStringLiteral("出院"));
    }

    void Daily(TemperatureData& data)
    {
        // Post-operative days are counted 1 to 14: an operation on day 2 gives 3 on day 5.
        if (stay_.surgeryDay >= 0 && day_ > stay_.surgeryDay && day_ - stay_.surgeryDay <= 14)
            data.SHTS = QString::number(day_ - stay_.surgeryDay);
        if (day_ % 2 == 0) {
            data.XY1 = BloodPressure();
            data.XY2 = BloodPressure();
        }
        if (day_ % 7 == 0)
            data.TZ = QString::number(Weight(), 'f', 1);
        const QString stools[] = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2"),
                                  QStringLiteral("1/E"), QStringLiteral("※")};
        data.DBCS = stools[random_.bounded(5)];
        data.XBCS = day_ < stay_.ventilatorDays ? QStringLiteral("※")
                                                : QString::number(4 + random_.bounded(5));
        // Intake rises in twelfths, so 1200 ml gives 1200 to 2300; output rises in tenths, so 1000
        // gives 1000 to 1900.
        data.RL = QString::number(vitals_.intake + vitals_.intake / 12 * random_.bounded(12));
        data.CL = QString::number(vitals_.output + vitals_.output / 10 * random_.bounded(10));
        if (day_ == 0)
            data.GMYW = stay_.allergies;
    }

    QString BloodPressure()
    {
        // An adult's 110/70 becomes 110–136 over 70–83, from bounded(27) and bounded(14).
        return QStringLiteral("%1/%2")
            .arg(vitals_.systolic + random_.bounded(vitals_.systolic / 4))
            .arg(vitals_.diastolic + random_.bounded(vitals_.diastolic / 5));
    }

    // An adult's by who he is, a child's by his age.
    double Weight()
    {
        // Weights under 40 kg follow age alone. An adult's gets seed % 30 on top, so seed 7 gives
        // 57 kg before the 0 to 3 % rise.
        const double spread = vitals_.weight < 40 ? 0.0 : stay_.seed % 30;
        return (vitals_.weight + spread) * (1.0 + 0.01 * random_.bounded(4));
    }

    const DemoStay& stay_;
    const QDate date_;
    const int day_;
    const AgeVitals vitals_;
    const std::optional<ChartSlot> open_;
    QRandomGenerator random_;
    QRandomGenerator warning_;
};

} // namespace

TemperatureDataMap DemoChart(const DemoStay& stay)
{
    TemperatureDataMap days;
    const std::optional<ChartSlot> open = OpenSlot(stay);
    // A patient in hospital is charted to the open slot's day, a discharged one to the discharge
    // date.
    const QDate last = open ? open->day : stay.until.date();
    for (QDate date = stay.admitted.date(); date <= last; date = date.addDays(1)) {
        TemperatureData day = DayFiller(stay, date).Fill();
        days.emplace(day.Date, std::move(day));
    }
    return days;
}

} // namespace kelvaro
