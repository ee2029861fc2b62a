/*
 * Collapses runs of identical log lines: Write forwards a new line and remembers it, counts exact
 * repeats, and Flush reports the count when another line or destruction ends the run.
 */
#include "interop/CollapsingLog.h"

namespace kelvaro
{

CollapsingLog::CollapsingLog(Writer write) : write_(std::move(write)) {}

CollapsingLog::~CollapsingLog()
{
    Flush();
}

void CollapsingLog::Write(const QString& line)
{
    if (line == last_) {
        ++repeats_;
        return;
    }
    Flush();
    write_(line);
    last_ = line;
}

void CollapsingLog::Flush()
{
    if (repeats_ > 0)
        write_(QStringLiteral("%1（同样的消息又有 %2 次）").arg(last_).arg(repeats_));
    repeats_ = 0;
    last_.clear();
}

} // namespace kelvaro
