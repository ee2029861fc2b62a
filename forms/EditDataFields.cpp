/*
 * Gives the event list and reads or writes the text of a control, treated as a line edit when it
 * is one and as a combo box otherwise.
 */
#include "forms/EditDataFields.h"

#include <QComboBox>
#include <QLineEdit>

namespace kelvaro
{

QStringList EventItems()
{
    return {"入院", "出院", "转入", "手术", "手术二", "分娩", "请假", "死亡"};
}

QString ControlText(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return static_cast<const QComboBox*>(control)->currentText();
}

void SetControlText(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
        return;
    }
    auto* box = static_cast<QComboBox*>(control);
    // Clearing the selection first lets the edit text show even when the box does not offer it.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

} // namespace kelvaro
