#pragma once
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kelvaro
{

// The rules that say which patients are due for a measurement, shared by every
// workstation of a database (tblSystemConfig). A missing or unusable stored
// value leaves the default.
struct DueParameters {
    double HighFever = 39.0;  // "高热体温阈值"
    double Fever = 37.5;      // "发热体温阈值"
    int FeverDays = 3;        // "发热测量天数": days before the day that still count
    int PostOpDays = 3;       // "术后测量天数"
    int NewAdmissionDays = 3; // "新入院测量天数": the admission day is the first
    // Times a day each rule asks for: "高热测量次数", "发热测量次数",
    // "术后测量次数", "新入院测量次数", "常规测量次数"; 1, 2, 4 or 6, 0 for a
    // rule that is not used.
    int HighFeverTimes = 6;
    int FeverTimes = 4;
    int PostOpTimes = 4;
    int NewAdmissionTimes = 4;
    int RoutineTimes = 2;
    QString DefaultRoute = QStringLiteral("腋表"); // "默认测温方式"
    // The early warning score the chart shows and the rule 预警 acts on:
    // "预警评分方法" MEWS, NEWS2 or 不使用; and the MEWS totals that call for
    // closer watch, the doctor and the rescue team ("MEWS密切观察分值",
    // "MEWS通知医生分值", "MEWS抢救分值").
    QString WarningMethod = QStringLiteral("MEWS");
    int MewsWatch = 4;
    int MewsDoctor = 6;
    int MewsRescue = 9;
};

// One stored parameter: its item name, what it holds and its place in DueParameters.
struct DueParameterItem {
    enum class Kind { Temperature, Days, Times, Route, Method, Score };
    QString name;
    QString key; // the item's name in code: "HighFever" for "高热体温阈值"
    Kind kind;
    double DueParameters::*temperature = nullptr;
    int DueParameters::*number = nullptr;
};
// In the order the settings dialog shows them.
const std::vector<DueParameterItem>& DueParameterItems();

// What "预警评分方法" offers.
QStringList WarningMethodNames();

// The value of `item` in `parameters` as it is stored.
QString DueParameterText(const DueParameters& parameters, const DueParameterItem& item);
// Takes `text` into `parameters` when it is a usable value of `item`; false
// with the reason for the administrator otherwise (nothing taken).
bool TakeDueParameter(DueParameters& parameters, const DueParameterItem& item, const QString& text,
                      QString* error = nullptr);

// The parameters as stored, item by item; the default where a row is missing
// or holds what the rule cannot use.
bool ReadDueParameters(Database& db, DueParameters& parameters, QString* error = nullptr);
// Every item, in one transaction (the caller's when one is open): a row is
// made the first time, updated later.
bool WriteDueParameters(Database& db, const DueParameters& parameters, QString* error = nullptr);

// The rows init-db writes: every item with its default.
QStringList DueParameterRows();

} // namespace kelvaro
