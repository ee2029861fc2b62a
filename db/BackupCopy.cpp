#include "db/BackupCopy.h"

#include "common/PrivateFiles.h"
#include "common/ReportError.h"
#include "db/Connection.h"
#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace kelvaro
{

namespace
{

// "<file>.<process>.part": a process takes one copy at a time, so the name is
// its own while it lives.
QString PartialName(const QString& file)
{
    return file + QLatin1Char('.') + QString::number(::getpid()) + QStringLiteral(".part");
}

bool ProcessLives(pid_t process)
{
    return ::kill(process, 0) == 0 || errno == EPERM;
}

// The temporary files, and the journals beside them, of copies whose process is gone.
void RemoveLeftovers(const QDir& folder)
{
    static const QRegularExpression partial(QStringLiteral("^QMDB.*\\.(\\d+)\\.part(-journal)?$"));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = partial.match(name);
        if (match.hasMatch() && !ProcessLives(pid_t(match.captured(1).toLongLong())))
            QFile::remove(folder.filePath(name));
    }
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Flushes what was written to `path` (a file or, with O_DIRECTORY, a folder) to the disk.
bool Sync(const QString& path, int flags, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int reason = errno;
    if (fd >= 0)
        ::close(fd);
    if (synced)
        return true;
    return ReportError(QStringLiteral("不能写入 %1：%2").arg(path, SystemReason(reason)), error);
}

// SQLite writes into an empty file as into a new database; it keeps the file's mode.
bool VacuumInto(const QString& source, const QString& target, QString* error)
{
    ConnectionSettings settings;
    settings.engine = Engine::SQLite;
    settings.file = source;
    Database db;
    return db.Open(settings, error) &&
           db.Exec(QStringLiteral("VACUUM INTO '") + Quoted(target) + QLatin1Char('\''), error);
}

bool Rename(const QString& from, const QString& to, QString* error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return ReportError(QStringLiteral("不能写入 %1：%2").arg(to, SystemReason(errno)), error);
}

} // namespace

bool WriteWholeCopy(const QString& source, const QString& file, QString* error)
{
    const QString partial = PartialName(file);
    const QString journal = partial + QStringLiteral("-journal");
    RemoveLeftovers(QFileInfo(file).dir());
    QFile::remove(partial);
    const bool whole = CreatePrivateFile(partial, error) && VacuumInto(source, partial, error);
    // A finished copy needs no journal; one cut short is no copy.
    QFile::remove(journal);
    if (whole && Sync(partial, 0, error) && Rename(partial, file, error))
        return Sync(QFileInfo(file).absolutePath(), O_DIRECTORY, error);
    QFile::remove(partial);
    return false;
}

} // namespace kelvaro
