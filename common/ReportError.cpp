/*
 * Stores the message where the caller asked, always returning false.
 */
#include "common/ReportError.h"

namespace kelvaro
{

bool ReportError(const QString& message, QString* error)
{
    if (error)
        *error = message;
    return false;
}

} // namespace kelvaro
