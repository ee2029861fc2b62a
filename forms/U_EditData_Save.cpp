#include "forms/U_EditData.h"

#include "chart/DaySave.h"
#include "forms/EditDataFields.h"
#include "forms/U_SaveConflict.h"
#include "model/EntryValues.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>

namespace kelvaro
{

namespace
{

// What the nurse is told when the day was not stored.
QString SaveFailedText(const ChartStoreResult& result)
{
    if (result.refused || result.patientGone)
        return result.reason;
    if (result.reason.isEmpty())
        return QStringLiteral("没有发现病人信息，不能保存体温单数据!");
    return QStringLiteral("保存体温单数据失败，错误原因：") + result.reason;
}

} // namespace

// The day is stored as shown, disabled controls included; the values the
// dialog has no control for (CHTS, SG, NL) are not kept.
TemperatureData TF_EditData::DayFromControls(const QString& key) const
{
    TemperatureData day;
    day.Date = key;
    const auto& slotFields = SlotEditFields();
    for (size_t i = 0; i < size_t(SlotCount); ++i) {
        const SlotPage& page = pages_[i];
        for (size_t f = 0; f < slotFields.size(); ++f)
            (day.*slotFields[f].value)[i] = ControlText(page.edits[f]);
        day.Event[i] = ControlText(page.CBoxEvent);
        day.Event2[i] = ControlText(page.CBoxEventTwo);
        day.EventTime[i] = page.DTEventTime->time().toString(QStringLiteral("HH:mm"));
        day.EventTime2[i] = page.DTEventTimeTwo->time().toString(QStringLiteral("HH:mm"));
        day.HXJ[i] = VentilatorText(page.ChkHXJ->isChecked());
    }
    const auto& dailyFields = DailyEditFields();
    for (size_t f = 0; f < dailyFields.size(); ++f)
        day.*dailyFields[f].value = ControlText(daily_[f]);
    return day;
}

void TF_EditData::BtnSaveClick()
{
    SaveShownDay();
}

// Only the shown day is replaced in the stored chart; its log keeps the
// earlier entries and gains one ("1" the first time, "2" afterwards). A day
// someone else changed since it was shown here is not overwritten unasked,
// nor a day outside the stay or doubtful values.
bool TF_EditData::SaveShownDay()
{
    const QString key = ShownDay();
    DayText = key;
    const TemperatureData typed = DayFromControls(key);
    if (!ConfirmDayInStay() || !ConfirmValues(typed))
        return false;
    const QString operatorName = chart_.Operator;
    std::optional<DayConflict> conflict;
    ChartStoreResult result = SaveSeenDay(db_, chart_, typed, operatorName, seen_, conflict);
    while (conflict) {
        TF_SaveConflict question(*conflict, typed, StartHour, this);
        const int choice = RunModal(question);
        if (choice == TF_SaveConflict::TakeStored)
            TakeStoredDay(*conflict);
        if (choice != TF_SaveConflict::KeepMine)
            return false;
        const DayMark stored = conflict->mark;
        result = SaveSeenDay(db_, chart_, typed, operatorName, stored, conflict);
    }
    if (!result.stored) {
        MessageBox::Warning(this, SaveFailedText(result));
        if (result.patientGone)
            QDialog::reject(); // the chart is closed: nothing is left to enter
        return false;
    }
    saved_ = result.document;
    seen_ = MarkOf(chart_.Days(), key);
    loaded_ = typed;
    MessageBox::Information(this, QStringLiteral("保存成功!"));
    return true;
}

// The controls show the stored day; nothing is saved.
void TF_EditData::TakeStoredDay(const DayConflict& conflict)
{
    if (conflict.recorded)
        chart_.EditDays()[conflict.stored.Date] = conflict.stored;
    else
        chart_.EditDays().erase(conflict.stored.Date);
    ClearControls();
    LoadDay();
}

} // namespace kelvaro
