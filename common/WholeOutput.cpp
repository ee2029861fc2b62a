/*
 * Writes a command's output either to the standard output or, through a QSaveFile, to a file
 * renamed into place by Finish; Open, then Write calls, then Finish. A failed write sets failed_
 * and keeps the system's reason, so later writes are skipped and Finish reports that first
 * failure.
 */
#include "common/WholeOutput.h"

#include "common/PrivateFiles.h"
#include "common/ReportError.h"

#include <unistd.h>

#include <cstdio>

namespace kelvaro
{

WholeOutput::WholeOutput(const QString& path) : path_(path), file_(path) {}

bool WholeOutput::Open(QString* error)
{
    if (path_.isEmpty()) {
        // What went through stdio before comes first.
        std::fflush(stdout);
        // Descriptor 1 is wrapped as it is, not reopened by name.
        if (standardOutput_.open(STDOUT_FILENO, QIODevice::WriteOnly))
            return true;
        return Fail(error);
    }
    if (file_.open(QIODevice::WriteOnly) && file_.setPermissions(PrivateFile))
        return true;
    return Fail(error);
}

bool WholeOutput::Write(const QByteArray& bytes)
{
    QIODevice& out = device();
    if (failed_)
        return false;
    // A short write counts as a failure just like an error.
    failed_ = !out.isOpen() || out.write(bytes) != bytes.size();
    if (failed_)
        reason_ = out.errorString();
    return !failed_;
}

QIODevice& WholeOutput::device()
{
    if (path_.isEmpty())
        return standardOutput_;
    return file_;
}

bool WholeOutput::Finish(QString* error)
{
    if (path_.isEmpty())
        return (standardOutput_.flush() && !failed_) || Fail(error);
    // QSaveFile commits what its last flush failed to write: flushed here
    // first. Left uncommitted, the file written aside goes with the object.
    if (!failed_ && !file_.flush()) {
        failed_ = true;
        reason_ = file_.errorString();
    }
    return (!failed_ && file_.commit()) || Fail(error);
}

bool WholeOutput::Fail(QString* error)
{
    // The reason kept from the first failed write comes before the device's current error string.
    const QString reason = !reason_.isEmpty() ? reason_ : device().errorString();
    if (path_.isEmpty())
        return ReportError(QStringLiteral("不能写入标准输出：%1").arg(reason), error);
    return ReportError(QStringLiteral("不能写入文件 %1：%2").arg(path_, reason), error);
}

bool WriteWholeOutput(const QString& path, const QByteArray& bytes, QString* error)
{
    WholeOutput out(path);
    if (!out.Open(error))
        return false;
    // Its result is not needed here: Finish sees failed_ and reports the reason.
    out.Write(bytes);
    return out.Finish(error);
}

} // namespace kelvaro
