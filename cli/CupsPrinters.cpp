/*
 * Lists, picks and prints to the system's printers by running the CUPS programs lpstat and lp and
 * reading what they write. Every call goes through Ask, which waits up to 30 seconds for the
 * program to end. Ask turns a timeout, a crash or a nonzero exit into an error text.
 */
#include "cli/CupsPrinters.h"

#include "common/ReportError.h"

#include <QProcess>

namespace kelvaro
{

namespace
{

constexpr int CupsAnswerMs = 30000;

// Runs a CUPS command; its standard output, or false with what it said.
bool Ask(const QString& program, const QStringList& args, QString& out, QString* error)
{
    QProcess process;
    process.start(program, args);
    // A program that cannot start, runs past the limit or crashes counts as not answering;
    // errorString tells which.
    if (!process.waitForFinished(CupsAnswerMs) || process.exitStatus() != QProcess::NormalExit)
        return ReportError(QStringLiteral("%1 没有应答：%2").arg(program, process.errorString()),
                           error);
    out = QString::fromLocal8Bit(process.readAllStandardOutput());
    // The output is read before the exit code is checked, so `out` is filled even when the call
    // then fails.
    if (process.exitCode() == 0)
        return true;
    return ReportError(
        QStringLiteral("%1：%2").arg(
            program, QString::fromLocal8Bit(process.readAllStandardError()).trimmed()),
        error);
}

} // namespace

// Without any printer lpstat -e says nothing; some versions fail then.
QStringList InstalledPrinters()
{
    QString out;
    if (!Ask(QStringLiteral("lpstat"), {QStringLiteral("-e")}, out, nullptr))
        return {};
    QStringList printers = out.split(u'\n', Qt::SkipEmptyParts);
    for (QString& name : printers)
        name = name.trimmed();
    return printers;
}

// "system default destination: NAME".
QString DefaultPrinter()
{
    QString out;
    if (!Ask(QStringLiteral("lpstat"), {QStringLiteral("-d")}, out, nullptr))
        return {};
    // Everything after the first colon is the name, so "system default destination: A4" gives
    // "A4"; text without a colon gives an empty name.
    const qsizetype colon = out.indexOf(u':');
    return colon < 0 ? QString() : out.mid(colon + 1).trimmed();
}

bool PrintPdfFile(const QString& printer, const QString& file, const QString& title, QString* error)
{
    QString out;
    // The "--" ends lp's options, so a file name that starts with a dash is still taken as the
    // file.
    return Ask(
        QStringLiteral("lp"),
        {QStringLiteral("-d"), printer, QStringLiteral("-t"), title, QStringLiteral("--"), file},
        out, error);
}

} // namespace kelvaro
