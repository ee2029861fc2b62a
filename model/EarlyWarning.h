#pragma once
#include "model/TemperatureData.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kelvaro
{

// The early warning score of one slot of a chart day, MEWS or NEWS2, from
// that slot's values alone. The entry dialog, the ward round, who is due, the
// FHIR export and the commands all score through ScoreSlot.

enum class WarningMethod { None, MEWS, NEWS2 };

// "MEWS", "NEWS2", "不使用"; and back, nothing for an unknown name.
QString WarningMethodName(WarningMethod method);
std::optional<WarningMethod> WarningMethodOf(const QString& name);

// The consciousness words of the 意识 item, alert first.
const QStringList& ConsciousnessLevels();

// Where MEWS calls for closer watch, the doctor and the rescue team; the
// scores NEWS2 acts on are fixed.
struct MewsThresholds {
    int watch = 4;
    int doctor = 6;
    int rescue = 9;
};

// How urgent a complete score is, the same rank for both methods:
// 常规 / 低危, 密切观察 / 低中危, 通知医生 / 中危, 抢救 / 高危.
enum class WarningLevel { Routine = 0, Watch = 1, Doctor = 2, Emergency = 3 };

struct WarningItemPoints {
    QString item; // "呼吸", "血氧", …
    int points = 0;
};

struct EarlyWarningScore {
    WarningMethod method = WarningMethod::None;
    std::optional<int> total;                   // only when no item is missing
    WarningLevel level = WarningLevel::Routine; // meaningful with a total
    QStringList missing;                        // the method's items the slot lacks
    std::vector<WarningItemPoints> points;      // the items present, in the method's order

    bool Complete() const { return total.has_value(); }
    // "常规", "低中危", …; empty when incomplete.
    QString LevelName() const;
    // "呼吸=2 血氧=0 …"
    QString PointsText() const;
    // "5 密切观察", or "缺 血氧、意识" when incomplete.
    QString Brief() const;
    // The same after the method: "MEWS 5 密切观察", "MEWS 缺 血氧、意识".
    QString Summary() const;
};

// The score of `slot` of `day` by `method`; the slot's hour (from
// `startHour`) decides whether 上午血压 or 下午血压 gives the systolic
// pressure. WarningMethod::None gives an empty score.
EarlyWarningScore ScoreSlot(const TemperatureData& day, int slot, int startHour,
                            WarningMethod method, const MewsThresholds& thresholds = {});

// Whether the slot holds a measurement: a temperature, pulse, heart rate,
// respiration, physical cooling or one of the early warning items.
bool SlotHoldsObservations(const TemperatureData& day, int slot);

} // namespace kelvaro
