/*
 * Builds the ward round grid's column table once, as a function-local static, and answers lookups
 * on it. A column's position in RoundColumns is its column index in both the model and the view.
 * The routes table maps each route name to the slot value member it writes, and RouteValue falls
 * back to the first route.
 */
#include "forms/WardRoundColumns.h"

namespace kelvaro
{

const std::vector<RoundColumn>& RoundColumns()
{
    using K = RoundColumn::Kind;
    using T = TemperatureData;
    constexpr auto Shown = RoundColumn::Choice::ShownFirst;
    constexpr auto Hidden = RoundColumn::Choice::HiddenFirst;
    // Order here is the grid's column order, so inserting a column shifts every index after it.
    // Slot, Warning and Ventilator columns carry a slot member and Daily columns a daily member.
    // Blood pressure carries neither, because its member is picked from the round's hour when it
    // is used.
    static const std::vector<RoundColumn> columns = {
        {"床号", K::Bed},
        {"姓名", K::Name},
        {"住院号", K::Serial},
        {"应测", K::Due},
        {"体温", K::Temperature},
        {"测量方式", K::Route},
        {"脉搏", K::Slot, &T::MB, nullptr, "脉搏"},
        {"心率", K::Slot, &T::XL, nullptr, "心率", Shown},
        {"呼吸", K::Slot, &T::HX, nullptr, "呼吸"},
        {"物理降温", K::Slot, &T::WLJW, nullptr, "物理降温", Shown},
        {"呼吸机", K::Ventilator, &T::HXJ, nullptr, "呼吸机", Shown},
        {"血压", K::BloodPressure, nullptr, nullptr, {}, Shown},
        {"血氧", K::Warning, &T::SPO2, nullptr, {}, Shown},
        {"吸氧", K::Warning, &T::XYL, nullptr, {}, Hidden},
        {"意识", K::Warning, &T::YS, nullptr, {}, Shown},
        {"疼痛", K::Warning, &T::TT, nullptr, {}, Hidden},
        {"评分", K::Score},
        {"体重", K::Daily, nullptr, &T::TZ, "体重", Hidden},
        {"大便", K::Daily, nullptr, &T::DBCS, "大便次数", Hidden},
        {"小便", K::Daily, nullptr, &T::XBCS, "小便次数", Hidden},
        {"入量", K::Daily, nullptr, &T::RL, "入量", Hidden},
        {"出量", K::Daily, nullptr, &T::CL, "出量", Hidden},
    };
    return columns;
}

// Linear scan from the left, so the first match wins. With this table, Bed gives 0 and Route gives
// 5.
int RoundColumnOf(RoundColumn::Kind kind)
{
    const auto& columns = RoundColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].kind == kind)
            return int(i);
    }
    // No column of that kind gives -1, which callers use as an index without checking.
    return -1;
}

bool TypedColumn(const RoundColumn& column)
{
    using K = RoundColumn::Kind;
    // Bed, Name, Serial, Due, Route, Ventilator and Score are never Enter or Tab stops, so the
    // route combo and the check box are reached only by arrows or the mouse.
    return column.kind == K::Temperature || column.kind == K::Slot || column.kind == K::Warning ||
           column.kind == K::BloodPressure || column.kind == K::Daily;
}

const std::vector<TemperatureRoute>& TemperatureRoutes()
{
    // The order matters: the model's route lookup takes the first route in this order that has a
    // value for the slot.
    static const std::vector<TemperatureRoute> routes = {
        {QStringLiteral("腋表"), &TemperatureData::YB},
        {QStringLiteral("口表"), &TemperatureData::KB},
        {QStringLiteral("肛表"), &TemperatureData::GB},
    };
    return routes;
}

SlotTexts TemperatureData::*RouteValue(const QString& route)
{
    for (const TemperatureRoute& r : TemperatureRoutes()) {
        if (r.name == route)
            return r.value;
    }
    // An unknown or empty name falls back to YB, the first route's member, so callers always get a
    // usable member pointer.
    return &TemperatureData::YB;
}

} // namespace kelvaro
