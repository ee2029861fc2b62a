#pragma once
// A program run as a child, as a user runs it, with its time and its peak
// memory from the kernel's accounting.
#include <QByteArray>
#include <QStringList>

namespace kelvaro::bench
{

struct ChildRun {
    bool ok = false; // exited 0
    double seconds = 0;
    double peakMiB = 0; // maximum resident set size
};

// Runs `program` with `args`, its own output silenced, and waits for it.
ChildRun RunChild(const QByteArray& program, const QStringList& args);

} // namespace kelvaro::bench
