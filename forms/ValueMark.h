#pragma once
#include <QString>
#include <optional>

class QLineEdit;

namespace kelvaro
{

// A field whose value is doubtful gets a red frame and the reason as its
// tooltip (and the property "implausible"); `reason` empty takes the mark off.
void MarkValue(QLineEdit* edit, const std::optional<QString>& reason);

} // namespace kelvaro
