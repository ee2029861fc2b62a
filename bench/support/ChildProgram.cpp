/*
 * Runs another program as a child with fork and execv, waits for it and reports whether it exited
 * 0, the wall time counted from just before the fork, and the peak resident memory that wait4
 * returns for it.
 */
#include "support/ChildProgram.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace kelvaro::bench
{

namespace
{

// The program's own messages would break up the figures.
void Silenced()
{
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
}

} // namespace

ChildRun RunChild(const QByteArray& program, const QStringList& args)
{
    // words owns the bytes that argv points into, so it must outlive execv; argv[0] is the program
    // path, which execv uses as given, without a PATH search.
    std::vector<QByteArray> words{program};
    for (const QString& arg : args)
        words.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        Silenced();
        execv(argv.front(), argv.data());
        // Reached only when execv fails; _exit leaves the parent's copied buffers and exit
        // handlers alone.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    ChildRun run;
    // A failed fork or wait leaves ok false and both figures 0.
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.seconds = double(timer.elapsed()) / 1000.0;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0; // KiB on Linux
    return run;
}

} // namespace kelvaro::bench
