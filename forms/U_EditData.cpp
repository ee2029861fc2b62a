#include "forms/U_EditData.h"

#include "ui/MessageBox.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>

namespace kelvaro
{

void TF_EditData::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TF_EditData::FormShow()
{
    LbPatient->setText(PatientLine());
    SetSlotCaptions();
    LoadOptions();
    ClearControls();
    const QDate day = QDate::fromString(DayText, QStringLiteral("yyyy-MM-dd"));
    {
        const QSignalBlocker quiet(DTDate); // the day is loaded once, below
        DTDate->setDate(day.isValid() ? day : QDate::currentDate());
    }
    LoadDay();
    if (ReadOnly)
        ShowReadOnly();
}

// The value controls stay disabled under their disabled pages, whatever the
// entry options enable; the pages still turn. The note has a line of its own:
// after the patient's it would run past the dialog's edge.
void TF_EditData::ShowReadOnly()
{
    LbPatient->setText(PatientLine() + QStringLiteral("\n（该病历已归档，只能查看，不能修改）"));
    for (int slot = 0; slot < PageCtrl->count(); ++slot)
        PageCtrl->widget(slot)->setEnabled(false);
    if (!daily_.empty())
        daily_.front()->parentWidget()->setEnabled(false);
    BtnSave->setEnabled(false);
}

// Options that cannot be read leave their controls enabled.
void TF_EditData::LoadOptions()
{
    QString error;
    if (!ReadOptions(db_, options_, &error))
        MessageBox::Warning(this, QStringLiteral("初始化配置信息失败，错误原因：") + error);
    // Unreadable, the scores follow the defaults.
    if (!ReadDueParameters(db_, WarningParameters, &error))
        WarningParameters = DueParameters();
}

// The shown day's changes, saved ones included.
void TF_EditData::BtnHistoryClick()
{
    if (ShowHistory)
        ShowHistory(this, DTDate->date());
}

QString TF_EditData::ShownDay() const
{
    return DTDate->date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace kelvaro
