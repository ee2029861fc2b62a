#pragma once
// Timing and printing as every benchmark does it: figures are "name: value"
// lines on stdout, times in milliseconds.
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

namespace kelvaro::bench
{

// The benchmark's stdout; every line is flushed, so that a long run shows
// its progress.
QTextStream& Out();
void Figure(const QString& name, double value, const char* unit = "");

double Ms(const std::function<void()>& action);
double Median(std::vector<double> values);
// The value below which `fraction` of the values lie; 0 without values.
double Percentile(std::vector<double> values, double fraction);

// The number after `name` on the command line, or `fallback`.
int OptionValue(const QStringList& args, const QString& name, int fallback);

} // namespace kelvaro::bench
