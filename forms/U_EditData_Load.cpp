/*
 * Loads the shown day into the controls. ClearControls empties every field and resets the event
 * times to each slot's hour. LoadDay records the day key and its mark, fills the slots and daily
 * values and applies the entry options only when the chart holds that day, then snapshots the
 * controls into loaded_ for HasUnsavedInput to compare against. ShowScores recomputes every slot's
 * warning score from the controls as they read now.
 */
#include "forms/U_EditData.h"

#include "chart/WarningScore.h"
#include "forms/EditDataFields.h"
#include "forms/WarningLook.h"
#include "model/EntryValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimeEdit>

namespace kelvaro
{

namespace
{

// A stored event time, or the slot's own hour when the text is not a time.
QTime EventTimeOr(const QString& stored, QTime slotTime)
{
    // "08:30" is kept as it is; an empty or malformed text such as "8.30" falls back to the slot's
    // hour.
    const QTime time = QTime::fromString(stored, QStringLiteral("HH:mm"));
    return time.isValid() ? time : slotTime;
}

} // namespace

void TF_EditData::SetSlotCaptions()
{
    // Captions depend on StartHour, so they are set when the dialog is shown, not when it is
    // built.
    for (int slot = 0; slot < SlotCount; ++slot)
        PageCtrl->setTabText(slot, SlotCaption(StartHour, slot));
}

// Enabled states stay as they are: options act only when a recorded day is shown.
void TF_EditData::ClearControls()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        SlotPage& page = pages_[size_t(slot)];
        for (QWidget* edit : page.edits)
            SetControlText(edit, {});
        SetControlText(page.CBoxEvent, {});
        SetControlText(page.CBoxEventTwo, {});
        page.ChkHXJ->setChecked(false);
        // Event times reset to the slot's own hour, at minute 0.
        const QTime slotTime(SlotHour(StartHour, slot), 0);
        page.DTEventTime->setTime(slotTime);
        page.DTEventTimeTwo->setTime(slotTime);
    }
    for (QWidget* control : daily_)
        SetControlText(control, {});
    // The first page is shown again; DTDateChange restores the tab that was on view afterwards.
    PageCtrl->setCurrentIndex(0);
}

void TF_EditData::LoadDay()
{
    // DayText follows the picker before the lookup, so later saves and unsaved-input checks refer
    // to this day.
    DayText = ShownDay();
    seen_ = MarkOf(chart_.Days(), DayText);
    const auto found = chart_.Days().find(DayText);
    if (found != chart_.Days().end()) {
        for (int slot = 0; slot < SlotCount; ++slot)
            FillSlot(slot, found->second);
        FillDaily(found->second);
        // Options apply only to a stored day; for a day not yet stored, the controls keep their
        // previous enabled states.
        ApplyOptions();
    }
    // loaded_ is read back from the controls rather than from the stored record, so
    // HasUnsavedInput compares controls with controls. A day that is not stored snapshots the
    // empty controls.
    loaded_ = DayFromControls(DayText);
    ShowScores();
}

void TF_EditData::FillSlot(int slot, const TemperatureData& day)
{
    const auto i = size_t(slot);
    SlotPage& page = pages_[i];
    const auto& fields = SlotEditFields();
    // edits[f] pairs with fields[f], and each field member is an array indexed by slot.
    for (size_t f = 0; f < fields.size(); ++f)
        SetControlText(page.edits[f], (day.*fields[f].value)[i]);
    SetControlText(page.CBoxEvent, day.Event[i]);
    SetControlText(page.CBoxEventTwo, day.Event2[i]);
    const QTime slotTime(SlotHour(StartHour, slot), 0);
    page.DTEventTime->setTime(EventTimeOr(day.EventTime[i], slotTime));
    page.DTEventTimeTwo->setTime(EventTimeOr(day.EventTime2[i], slotTime));
    page.ChkHXJ->setChecked(VentilatorInUse(day.HXJ[i]));
}

// Each page's score as its fields now read, coloured by its level.
void TF_EditData::ShowScores()
{
    // Text changes can fire during construction, before the last page's label exists.
    if (!pages_.back().LbScore)
        return; // still being built
    const TemperatureData day = DayFromControls(DayText);
    for (int slot = 0; slot < SlotCount; ++slot) {
        QLabel* label = pages_[size_t(slot)].LbScore;
        const EarlyWarningScore score = WardScore(WarningParameters, day, slot, StartHour);
        // With no warning method, the label is hidden.
        label->setVisible(score.method != WarningMethod::None);
        label->setText(score.Summary());
        label->setToolTip(WarningTip(score));
        QPalette palette = label->palette();
        // Only a complete score is coloured by its level; otherwise the label takes the dialog's
        // window colour. The page builder turns on autoFillBackground so this colour shows.
        palette.setColor(QPalette::Window, score.Complete()
                                               ? WarningColour(score.level)
                                               : this->palette().color(QPalette::Window));
        label->setPalette(palette);
    }
}

void TF_EditData::FillDaily(const TemperatureData& day)
{
    const auto& fields = DailyEditFields();
    // Daily fields hold a single value for the day, not one per slot.
    for (size_t f = 0; f < fields.size(); ++f)
        SetControlText(daily_[f], day.*fields[f].value);
}

// Items without an option keep their controls as they are.
void TF_EditData::ApplyOptions()
{
    for (const auto& [control, option] : governed_) {
        const auto found = options_.find(option);
        if (found != options_.end())
            control->setEnabled(found->second);
    }
}

} // namespace kelvaro
