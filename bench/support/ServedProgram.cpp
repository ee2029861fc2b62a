/*
 * Runs a server command as a child QProcess and reads its memory and processor use from the Linux
 * /proc files of its process id. Start waits for output matching ":digits" plus a newline and
 * takes the digits as the port. The destructor sends terminate and waits up to 30 s for the
 * process to end.
 */
#include "support/ServedProgram.h"

#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

namespace kelvaro::bench
{

ServedProgram::~ServedProgram()
{
    process_.terminate();
    process_.waitForFinished(30000);
}

bool ServedProgram::Start(const QString& program, const QStringList& args)
{
    // Discarding standard error leaves only standard output to search for the port line.
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(program, args);
    const QRegularExpression listening(QStringLiteral(":(\\d+)\\n"));
    // The loop ends when 30 s pass without new output or the process stops.
    while (process_.waitForReadyRead(30000)) {
        // peek leaves the output unread, so each wake searches the same first 200 bytes, which by
        // then hold more of the text.
        const QRegularExpressionMatch match = listening.match(process_.peek(200));
        if (match.hasMatch()) {
            port = quint16(match.captured(1).toUInt());
            return true;
        }
    }
    return false;
}

double ServedProgram::PeakMb() const
{
    return StatusMb("VmHWM");
}

double ServedProgram::ResidentMb() const
{
    return StatusMb("VmRSS");
}

double ServedProgram::CpuSeconds() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process_.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's name, which may hold spaces: utime and
    // stime are the 12th and 13th of them, in clock ticks.
    const QByteArray text = stat.readAll();
    // Example: "1234 (a b) S 1 ..." is cut just after ") ", so fields[0] is the state and
    // fields[11] and fields[12] are utime and stime.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) /
           double(sysconf(_SC_CLK_TCK));
}

double ServedProgram::StatusMb(const char* field) const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process_.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(QLatin1String(field) + QStringLiteral(":\\s+(\\d+) kB"))
            .match(QString::fromLatin1(status.readAll()));
    // Kilobytes divided by 1024 give megabytes; for example, 204800 kB gives 200.
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : -1;
}

} // namespace kelvaro::bench
