/*
 * Shows one yes/no question with the given lines listed under it; No is the default, and true
 * means store.
 */
#include "forms/ImplausibleQuestion.h"

#include "ui/MessageBox.h"

namespace kelvaro
{

bool ConfirmImplausible(QWidget* parent, const QStringList& lines)
{
    return MessageBox::Question(
        parent, QStringLiteral("以下数值无法在体温单上绘制或超出常见范围，仍要保存吗?"),
        MessageBox::Default::No, lines.join(u'\n'));
}

} // namespace kelvaro
