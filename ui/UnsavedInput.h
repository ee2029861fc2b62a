#pragma once
#include <vector>

class QDialog;

namespace kelvaro
{

// A dialog that can hold typed input not yet stored says whether it does, so
// that nothing closes it for the nurse while it does.
class UnsavedInput
{
public:
    virtual bool HasUnsavedInput() const = 0;

protected:
    ~UnsavedInput() = default;
};

// The program's dialogs on the screen now.
std::vector<QDialog*> OpenDialogs();

// Whether closing `dialog` unasked could lose what was typed: a message box
// and a print preview hold nothing typed; another dialog holds input when it
// says so, and may hold some when it cannot say (`certain` false).
bool MayHoldUnsavedInput(const QDialog& dialog, bool& certain);

} // namespace kelvaro
