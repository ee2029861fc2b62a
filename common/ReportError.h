#pragma once
#include <QString>

namespace kelvaro
{

// The one way the core reports a failure: the function returns false and, when
// the caller passed somewhere for it, leaves the text for the user or the log
// in `*error`. Returns false so that a failing path reads `return ReportError(…)`.
bool ReportError(const QString& message, QString* error);

} // namespace kelvaro
