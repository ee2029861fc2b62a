#pragma once
// A command of the real program that serves clients (`adt-listen`, `serve`),
// run as a user runs it: started with its words, ready once it prints the
// port it listens on, stopped with SIGTERM when it goes. Its log is thrown
// away.
#include <QProcess>
#include <QStringList>

namespace kelvaro::bench
{

class ServedProgram
{
public:
    ServedProgram() = default;
    ~ServedProgram();
    ServedProgram(const ServedProgram&) = delete;
    ServedProgram& operator=(const ServedProgram&) = delete;

    // False when it does not say its port within half a minute.
    bool Start(const QString& program, const QStringList& args);
    // The high-water mark of its resident set and the set now, in MB, from
    // /proc; -1 when it cannot be read.
    double PeakMb() const;
    double ResidentMb() const;
    // The processor time it has used so far, user and system; -1 when it
    // cannot be read.
    double CpuSeconds() const;

    quint16 port = 0;

private:
    double StatusMb(const char* field) const;

    QProcess process_;
};

} // namespace kelvaro::bench
