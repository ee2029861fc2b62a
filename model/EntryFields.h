#pragma once
#include "model/TemperatureData.h"

#include <QStringList>
#include <vector>

namespace kelvaro
{

// The values of a day a nurse enters, as the entry dialog shows them. Its
// controls, the conflict dialog and the chart's history name them alike.

// An edit of a slot page: its control name (the page number is appended), its
// label and unit, the slot value it shows, the entry option governing it
// (empty for none), and what it offers when it is an editable combo box.
struct SlotEditField {
    QString name, label, unit;
    SlotTexts TemperatureData::*value;
    QString option;
    QStringList items = {};
    QString Item() const; // as a nurse names it: "腋表" for the label "腋表："
};
// The measurement edits in screen order, then the memo edit last.
const std::vector<SlotEditField>& SlotEditFields();

// A control of the entry dialog's daily panel: an edit, or an editable combo
// box when it offers items.
struct DailyEditField {
    QString name, label, unit;
    QString TemperatureData::*value;
    QString option;
    QStringList items;
    QString Item() const;
};
const std::vector<DailyEditField>& DailyEditFields();

// An item of one slot as a nurse names it: "14点 腋表".
QString SlotItemName(int startHour, int slot, const QString& item);

} // namespace kelvaro
