#pragma once
#include "model/TemperatureData.h"

#include <QString>
#include <optional>
#include <vector>

namespace kelvaro
{

// Values typed into a chart that the page cannot plot or that lie outside
// what a living patient shows, so that the nurse looks again before they are
// stored; they are stored as typed when she confirms. Checked are the
// temperatures (腋表, 口表, 肛表, 物理降温: a decimal number, 34.0 to 42.0 ℃)
// and the pulse and heart rate (a whole number, 20 to 180), as the page plots
// them, the respiration (a whole number, 1 to 100) and the blood pressures
// ("systolic/diastolic", systolic above diastolic), and the early warning
// items: SpO2 a whole 50 to 100 %, oxygen 0 to 15 L/min, consciousness one of
// its words, pain a whole 0 to 10. An empty value passes, and
// so does a word kept instead of a number (ValueWord).

// Why `text`, typed for the slot value or daily value `item`, is doubtful;
// nothing when it passes or the item is not checked.
std::optional<QString> ImplausibleReason(SlotTexts TemperatureData::*item, const QString& text);
std::optional<QString> ImplausibleReason(QString TemperatureData::*item, const QString& text);

// One doubtful value of a day.
struct ImplausibleValue {
    QString item;   // as a nurse names it: "14点 腋表", "上午血压"
    QString value;  // as typed
    QString reason; // "不在34.0～42.0℃之间，体温单上不绘制"
    int slot = -1;  // -1 for a daily value
    SlotTexts TemperatureData::*slotValue = nullptr;
    QString TemperatureData::*dailyValue = nullptr;
    // "14点 腋表：45（不在34.0～42.0℃之间，体温单上不绘制）"
    QString Line() const;
};

// The doubtful values of `day`, slot by slot in the order the entry dialog
// shows its fields, then the daily values; slots named by `startHour`.
std::vector<ImplausibleValue> ImplausibleValues(const TemperatureData& day, int startHour);

// A word a nurse writes where a reading could not be taken (不升, 拒测, 卧床,
// 轮椅, 平车, 外出, 请假); the page leaves it out like an empty value.
bool ValueWord(const QString& text);

} // namespace kelvaro
