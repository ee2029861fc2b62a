/*
 * Turns the three answers of the save question into one decision on whether the caller may leave
 * modified data.
 */
#include "ui/SaveQuestion.h"

namespace kelvaro
{

bool SaveBeforeLeaving(QWidget* parent, const std::function<bool()>& save)
{
    switch (AskToSave(parent, QStringLiteral("数据已修改，是否保存?"))) {
    case SaveAnswer::Yes:
        return save();
    case SaveAnswer::No:
        return true;
    case SaveAnswer::Cancel:
        // Cancel, like any value not listed, falls through to false.
        break;
    }
    return false;
}

} // namespace kelvaro
