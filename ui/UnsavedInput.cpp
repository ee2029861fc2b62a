/*
 * Finds the program's visible top-level dialogs and judges for each whether closing it unasked
 * could lose typed input: a dialog implementing UnsavedInput answers for itself, and message boxes
 * and print previews count as holding none.
 */
#include "ui/UnsavedInput.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace kelvaro
{

std::vector<QDialog*> OpenDialogs()
{
    std::vector<QDialog*> dialogs;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialogs.push_back(dialog);
    }
    return dialogs;
}

bool MayHoldUnsavedInput(const QDialog& dialog, bool& certain)
{
    certain = true;
    if (const auto* input = dynamic_cast<const UnsavedInput*>(&dialog))
        return input->HasUnsavedInput();
    if (qobject_cast<const QMessageBox*>(&dialog) || dialog.inherits("QPrintPreviewDialog"))
        return false;
    // Any other dialog is taken to hold input, but marked uncertain, so a caller can ask before
    // closing it.
    certain = false;
    return true;
}

} // namespace kelvaro
