/*
 * Holds the entry dialog's two control tables, one for each slot page and one for the daily panel.
 * Each row binds a control name, a label, a unit, a TemperatureData member and an entry option.
 * Both tables are built once as function statics and handed out by reference.
 */
#include "model/EntryFields.h"

#include "model/EarlyWarning.h"
#include "model/EntryValues.h"

namespace kelvaro
{

namespace
{

QString ItemOfLabel(const QString& label)
{
    // Only a trailing full-width colon is removed: "腋表：" gives "腋表", and a label without one is
    // returned unchanged.
    return label.endsWith(u'：') ? label.chopped(1) : label;
}

} // namespace

QString SlotEditField::Item() const
{
    return ItemOfLabel(label);
}

QString DailyEditField::Item() const
{
    return ItemOfLabel(label);
}

const std::vector<SlotEditField>& SlotEditFields()
{
    // The 意识 combo offers ConsciousnessLevels, the list the early warning score indexes, so any of
    // its items can be scored.
    static const std::vector<SlotEditField> fields = {
        {"TxtYB", "腋表：", "℃", &TemperatureData::YB, "腋表"},
        {"TxtKB", "口表：", "℃", &TemperatureData::KB, "口表"},
        {"TxtGB", "肛表：", "℃", &TemperatureData::GB, "肛表"},
        {"TxtMB", "脉搏：", "", &TemperatureData::MB, "脉搏"},
        {"TxtXL", "心率：", "", &TemperatureData::XL, "心率"},
        {"TxtHX", "呼吸：", "/分", &TemperatureData::HX, "呼吸"},
        {"TxtWLJW", "物理降温：", "℃", &TemperatureData::WLJW, "物理降温"},
        {"TxtSPO2", "血氧：", "%", &TemperatureData::SPO2, ""},
        {"TxtXYL", "吸氧：", "L/min", &TemperatureData::XYL, ""},
        {"CBoxYS", "意识：", "", &TemperatureData::YS, "", ConsciousnessLevels()},
        {"TxtTT", "疼痛：", "0-10", &TemperatureData::TT, ""},
        {"TxtMemo", "备注信息：", "", &TemperatureData::Memo, ""},
    };
    return fields;
}

const std::vector<DailyEditField>& DailyEditFields()
{
    static const std::vector<DailyEditField> fields = {
        {"TxtSHTS", "术后/产后天数：", "", &TemperatureData::SHTS, "", {}},
        {"TxtTZ", "体重：", "kg", &TemperatureData::TZ, "体重", {}},
        {"TxtXY1", "上午血压：", "mmHg", &TemperatureData::XY1, "", {}},
        {"TxtXY2", "下午血压：", "mmHg", &TemperatureData::XY2, "", {}},
        {"TxtRL", "入量：", "ml", &TemperatureData::RL, "入量", {}},
        {"TxtCL", "出量：", "ml", &TemperatureData::CL, "出量", {}},
        {"CBoxDBCS",
         "大便(次)：",
         "",
         &TemperatureData::DBCS,
         "大便次数",
         {"0", "※", "☆", "E", "0/E", "1/E", "1     1/E"}},
        {"CBoxXBCS", "小便(次)：", "", &TemperatureData::XBCS, "小便次数", {"※"}},
        {"TxtGMYW", "过敏药物：", "", &TemperatureData::GMYW, "", {}},
    };
    return fields;
}

QString SlotItemName(int startHour, int slot, const QString& item)
{
    // For example, start hour 2 and slot 3 give hour 14, hence "14点 腋表".
    return SlotCaption(startHour, slot) + QStringLiteral("点 ") + item;
}

} // namespace kelvaro
