#include "forms/ValueMark.h"

#include <QLineEdit>

namespace kelvaro
{

void MarkValue(QLineEdit* edit, const std::optional<QString>& reason)
{
    const bool marked = edit->property("implausible").toBool();
    if (marked == reason.has_value() && (!reason || edit->toolTip() == *reason))
        return;
    edit->setProperty("implausible", reason.has_value());
    // Only a marked field has a tooltip of the mark's: others keep their own.
    if (reason || marked)
        edit->setToolTip(reason.value_or(QString()));
    // The frame replaces the focus ring: the field with the focus gets a darker one.
    edit->setStyleSheet(reason ? QStringLiteral("QLineEdit { border: 2px solid #d32f2f; } "
                                                "QLineEdit:focus { border: 3px solid #7f0000; }")
                               : QString());
}

} // namespace kelvaro
