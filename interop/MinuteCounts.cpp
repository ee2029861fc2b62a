/*
 * Counts events per key and reports each key once per minute. The first Add starts a one-shot
 * minute timer, and Flush, run on its timeout or in the destructor, reports and clears everything
 * counted.
 */
#include "interop/MinuteCounts.h"

#include <utility>

namespace kelvaro
{

MinuteCounts::MinuteCounts(Report report, QObject* parent)
    : QObject(parent), report_(std::move(report))
{
    minute_.setSingleShot(true);
    minute_.setInterval(60 * 1000);
    connect(&minute_, &QTimer::timeout, this, &MinuteCounts::Flush);
}

MinuteCounts::~MinuteCounts()
{
    Flush();
}

void MinuteCounts::Add(const QString& key, const QString& text)
{
    Count& count = counts_[key];
    // Only a key's first event in the minute gives its text; later events only raise the count.
    if (count.count++ == 0)
        count.text = text;
    if (!minute_.isActive())
        minute_.start();
}

void MinuteCounts::Flush()
{
    minute_.stop();
    // Taken first: a report may come back here.
    const std::map<QString, Count> counts = std::exchange(counts_, {});
    for (const auto& [key, count] : counts)
        report_(count.text, count.count);
}

QString CountedText(const QString& text, qint64 count)
{
    return count == 1 ? text : QStringLiteral("%1（1分钟内 %2 次）").arg(text).arg(count);
}

} // namespace kelvaro
