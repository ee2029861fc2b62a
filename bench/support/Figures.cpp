/*
 * Small shared helpers that time an action, summarise a set of times and print figures on one
 * stdout stream that is kept for the whole process.
 */
#include "support/Figures.h"

#include <QElapsedTimer>

#include <algorithm>

namespace kelvaro::bench
{

QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

void Figure(const QString& name, double value, const char* unit)
{
    Out() << name << ": " << QString::number(value, 'f', 2) << unit << Qt::endl;
}

double Ms(const std::function<void()>& action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values)
{
    return Percentile(std::move(values), 0.5);
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The index is the fraction of the count, capped at the last one: 0.5 of 9 values picks index
    // 4, the middle; 0.5 of 4 picks index 2, the upper of the middle pair.
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

int OptionValue(const QStringList& args, const QString& name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    // A name given last has no value after it and gives fallback; a value that is not a number
    // gives 0.
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace kelvaro::bench
