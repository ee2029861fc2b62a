#include "forms/U_EditData.h"

#include "forms/ImplausibleQuestion.h"
#include "model/EntryFields.h"
#include "model/ValueChecks.h"
#include "ui/FieldFocus.h"
#include "ui/MessageBox.h"
#include "ui/SaveQuestion.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>

namespace kelvaro
{

QString TF_EditData::PatientLine() const
{
    return QStringLiteral("姓名：%1　床号：%2　住院号：%3")
        .arg(chart_.Name, chart_.BedNo, chart_.SerialNumber);
}

// A day before the admission or still to come is in no week of the stay.
bool TF_EditData::ConfirmDayInStay()
{
    const QDate day = DTDate->date();
    const QDate admitted = QDate::fromString(chart_.InHospitalDate, QStringLiteral("yyyy-MM-dd"));
    if ((!admitted.isValid() || day >= admitted) && day <= QDate::currentDate())
        return true;
    return MessageBox::Question(
        this,
        QStringLiteral("该日期不在住院期间（入院日期 %1），仍要保存吗?").arg(chart_.InHospitalDate),
        MessageBox::Default::No, PatientLine());
}

// No: the nurse is taken to the first doubtful value.
bool TF_EditData::ConfirmValues(const TemperatureData& typed)
{
    const std::vector<ImplausibleValue> doubtful = ImplausibleValues(typed, StartHour);
    if (doubtful.empty())
        return true;
    QStringList lines;
    for (const ImplausibleValue& value : doubtful)
        lines << value.Line();
    if (ConfirmImplausible(this, lines))
        return true;
    FocusValue(doubtful.front());
    return false;
}

void TF_EditData::FocusValue(const ImplausibleValue& value)
{
    if (value.slot < 0) {
        const auto& fields = DailyEditFields();
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const auto& f) { return f.value == value.dailyValue; });
        FocusField(daily_[size_t(field - fields.begin())]);
        return;
    }
    const auto& fields = SlotEditFields();
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const auto& f) { return f.value == value.slotValue; });
    FocusField(pages_[size_t(value.slot)].edits[size_t(field - fields.begin())]);
}

bool TF_EditData::HasUnsavedInput() const
{
    return DayFromControls(DayText) != loaded_;
}

bool TF_EditData::SettleTyped()
{
    return !HasUnsavedInput() || SaveBeforeLeaving(this, [this] { return SaveShownDay(); });
}

void TF_EditData::reject()
{
    if (SettleTyped())
        QDialog::reject();
}

void TF_EditData::ShowDate(const QDate& day)
{
    const QSignalBlocker quiet(DTDate);
    DTDate->setDate(day);
}

// The typed values of the shown day are settled first, with the picker on
// that day; staying with them takes the picker back. The slot on view stays:
// the nurse going through the days of one slot types into that slot.
void TF_EditData::DTDateChange()
{
    const QDate picked = DTDate->date();
    if (HasUnsavedInput()) {
        ShowDate(QDate::fromString(DayText, QStringLiteral("yyyy-MM-dd")));
        if (!SettleTyped())
            return;
        ShowDate(picked);
    }
    const int slotOnView = PageCtrl->currentIndex();
    ClearControls();
    LoadDay();
    PageCtrl->setCurrentIndex(slotOnView);
}

} // namespace kelvaro
