/*
 * Checks the value checks: which text, written against which item, earns which reason, and how a
 * day's doubtful values are listed. The first two tests look up a reason by member pointer, one
 * overload for a day's per-slot texts and one for single daily texts; an empty expected reason
 * stands for no reason at all. The listing tests fill a TemperatureData, ask ImplausibleValues for
 * a starting hour, and compare each entry's Line() text and its slot and member fields.
 */
#include "model/ValueChecks.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace kelvaro;

namespace
{

using SlotItem = SlotTexts TemperatureData::*;
using DailyItem = QString TemperatureData::*;

// Each item with texts at and beyond its edges; an empty reason: no doubt.
TEST(ValueChecks, DoubtEachCheckedItemAtItsEdges)
{
    // Shared expected reasons. Here a blank or all-space text earns none, surrounding spaces are
    // trimmed before reading, a comma as decimal mark counts as no number, and words such as "不升"
    // or "外出" pass, while "abc" does not.
    const QString plotted = QStringLiteral("不在34.0～42.0℃之间，体温单上不绘制");
    const QString noNumber = QStringLiteral("不是数字，体温单上无法绘制");
    const QString notWhole = QStringLiteral("不是整数，体温单上无法绘制");
    const QString pulse = QStringLiteral("不在20～180次/分之间，体温单上不绘制");
    const QString breath = QStringLiteral("不在1～100次/分之间");
    const struct {
        SlotItem item;
        const char* text;
        QString reason;
    } cases[] = {
        {&TemperatureData::YB, "36.9", {}},
        {&TemperatureData::YB, "34.0", {}},
        {&TemperatureData::YB, "42.0", {}},
        {&TemperatureData::YB, "42.05", {}}, // the page reads tenths: 42.0
        {&TemperatureData::YB, "33.9", plotted},
        {&TemperatureData::KB, "42.1", plotted},
        {&TemperatureData::GB, "375", plotted},
        {&TemperatureData::WLJW, "3.75", plotted},
        {&TemperatureData::YB, "abc", noNumber},
        {&TemperatureData::YB, "37,5", noNumber},
        {&TemperatureData::YB, " 37.5 ", {}},
        {&TemperatureData::YB, "", {}},
        {&TemperatureData::YB, "  ", {}},
        {&TemperatureData::YB, "不升", {}},
        {&TemperatureData::KB, "拒测", {}},
        {&TemperatureData::MB, "外出", {}},
        {&TemperatureData::MB, "20", {}},
        {&TemperatureData::MB, "180", {}},
        {&TemperatureData::MB, "19", pulse},
        {&TemperatureData::XL, "181", pulse},
        {&TemperatureData::XL, "72.0", notWhole},
        {&TemperatureData::MB, "七十", notWhole},
        {&TemperatureData::HX, "1", {}},
        {&TemperatureData::HX, "100", {}},
        {&TemperatureData::HX, "0", breath},
        {&TemperatureData::HX, "101", breath},
        {&TemperatureData::HX, "18次", QStringLiteral("不是整数，体温单上无法绘制")},
        {&TemperatureData::Memo, "anything", {}},
        {&TemperatureData::Event, "入院", {}},
    };
    // value_or(QString()) turns "no reason" into an empty QString, so one comparison covers both
    // outcomes; streaming the text names the failing case.
    for (const auto& [item, text, reason] : cases)
        EXPECT_EQ(ImplausibleReason(item, QString::fromUtf8(text)).value_or(QString()), reason)
            << text;
}

TEST(ValueChecks, DoubtBloodPressuresThatAreNoSystolicOverDiastolic)
{
    // Spaces around the numbers and the slash are accepted, equal pressures count as out of order,
    // any separator other than the slash is a form fault, and a word without digits passes.
    const QString form = QStringLiteral("不是“收缩压/舒张压”的写法");
    const QString order = QStringLiteral("收缩压不高于舒张压");
    const struct {
        DailyItem item;
        const char* text;
        QString reason;
    } cases[] = {
        {&TemperatureData::XY1, "120/80", {}},    {&TemperatureData::XY2, " 90 / 60 ", {}},
        {&TemperatureData::XY1, "80/120", order}, {&TemperatureData::XY1, "80/80", order},
        {&TemperatureData::XY2, "120", form},     {&TemperatureData::XY2, "120/", form},
        {&TemperatureData::XY2, "120-80", form},  {&TemperatureData::XY2, "卧床", {}},
        {&TemperatureData::TZ, "abc", {}}, // weights are not checked
    };
    for (const auto& [item, text, reason] : cases)
        EXPECT_EQ(ImplausibleReason(item, QString::fromUtf8(text)).value_or(QString()), reason)
            << text;
}

// The list names each value as the nurse finds it: slot by slot in screen
// order, then the daily values.
TEST(ValueChecks, ListADaysDoubtfulValuesInTheDialogsOrder)
{
    // The expected labels fit the start hour plus four per slot, wrapped at 24: with 22, slot 1
    // gives 22 + 4 = 26, so 2点, and slot 3 gives 22 + 12 = 34, so 10点. MB[3] "72" and TZ "abc" are
    // not listed.
    TemperatureData day;
    day.YB[3] = QStringLiteral("375");
    day.MB[3] = QStringLiteral("72");
    day.HX[1] = QStringLiteral("abc");
    day.XL[3] = QStringLiteral("300");
    day.XY2 = QStringLiteral("80/120");
    day.TZ = QStringLiteral("abc");
    std::vector<QString> lines;
    // HX[1] comes first because slots are walked before items; within slot 3, YB precedes XL, and
    // the daily XY2 comes last.
    for (const ImplausibleValue& value : ImplausibleValues(day, 22))
        lines.push_back(value.Line());
    EXPECT_EQ(lines, (std::vector<QString>{
                         QStringLiteral("2点 呼吸：abc（不是整数，体温单上无法绘制）"),
                         QStringLiteral("10点 腋表：375（不在34.0～42.0℃之间，体温单上不绘制）"),
                         QStringLiteral("10点 心率：300（不在20～180次/分之间，体温单上不绘制）"),
                         QStringLiteral("下午血压：80/120（收缩压不高于舒张压）"),
                     }));
    // Daily entries carry slot -1 and set dailyValue; slot entries set slotValue to the member
    // checked.
    const auto values = ImplausibleValues(day, 22);
    EXPECT_EQ(values[0].slot, 1);
    EXPECT_EQ(values[0].slotValue, &TemperatureData::HX);
    EXPECT_EQ(values[3].slot, -1);
    EXPECT_EQ(values[3].dailyValue, &TemperatureData::XY2);
    // A default day has only empty texts, so nothing is listed.
    EXPECT_TRUE(ImplausibleValues(TemperatureData(), 2).empty());
}

} // namespace

TEST(ValueChecks, DoubtTheEarlyWarningItemsAtTheirEdges)
{
    const QString levels =
        QStringLiteral("应为清醒、新发意识模糊、对声音有反应、对疼痛有反应、无反应");
    // These expectations differ from the first test's: the range and form reasons carry no note
    // about the page drawing. "2.5" passes for XYL, so it takes decimals, while SPO2 and TT must
    // be whole.
    const QString saturation = QStringLiteral("不在50～100%之间");
    const QString flow = QStringLiteral("不在0～15L/min之间");
    const QString pain = QStringLiteral("不在0～10之间");
    const struct {
        SlotTexts TemperatureData::*item;
        const char* text;
        QString reason;
    } cases[] = {
        {&TemperatureData::SPO2, "50", {}},
        {&TemperatureData::SPO2, "100", {}},
        {&TemperatureData::SPO2, "49", saturation},
        {&TemperatureData::SPO2, "101", saturation},
        {&TemperatureData::SPO2, "97%", QStringLiteral("不是整数")},
        {&TemperatureData::XYL, "0", {}},
        {&TemperatureData::XYL, "15", {}},
        {&TemperatureData::XYL, "2.5", {}},
        {&TemperatureData::XYL, "15.1", flow},
        {&TemperatureData::XYL, "-1", flow},
        {&TemperatureData::XYL, "2L", QStringLiteral("不是数字")},
        {&TemperatureData::TT, "0", {}},
        {&TemperatureData::TT, "10", {}},
        {&TemperatureData::TT, "11", pain},
        {&TemperatureData::TT, "-1", pain},
        {&TemperatureData::YS, "清醒", {}},
        {&TemperatureData::YS, " 无反应 ", {}},
        {&TemperatureData::YS, "嗜睡", levels},
        {&TemperatureData::YS, "拒测", {}},
    };
    for (const auto& [item, text, reason] : cases)
        EXPECT_EQ(ImplausibleReason(item, QString::fromUtf8(text)).value_or(QString()), reason)
            << text;
}

TEST(ValueChecks, EarlyWarningItemsAreNamedWithTheirSlot)
{
    TemperatureData day;
    // With the start hour 2, slot 3 is labelled 2 + 12 = 14点; both items share that slot and keep
    // the dialog's order.
    day.SPO2[3] = "45";
    day.YS[3] = QStringLiteral("嗜睡");
    QStringList lines;
    for (const ImplausibleValue& value : ImplausibleValues(day, 2))
        lines << value.Line();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("14点 血氧：45（不在50～100%之间）"),
                                  QStringLiteral("14点 意识：嗜睡（应为清醒、新发意识模糊、对声音有"
                                                 "反应、对疼痛有反应、无反应）")}));
}
