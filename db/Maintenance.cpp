#include "db/Maintenance.h"

#include "common/PrivateFiles.h"
#include "common/ReportError.h"
#include "db/BackupCopy.h"
#include "db/Connection.h"
#include "db/Database.h"

#include <QDir>
#include <QRegularExpression>

namespace kelvaro
{

namespace
{

QString DatabaseFile(const QString& home)
{
    return home + QLatin1Char('/') + QString::fromUtf16(DatabaseFileName);
}

} // namespace

QString BackupFileName(const QString& home, bool marker, const QDateTime& when)
{
    return home + QStringLiteral("/DBBak/QMDB") + when.toString(QStringLiteral("yyyyMMddHHmmss")) +
           (marker ? QStringLiteral("[删除备份]") : QString()) + QStringLiteral(".bak");
}

// Only a name a finished copy carries: a copy being written has another.
QString NewestBackupFile(const QString& home)
{
    static const QRegularExpression backup(QStringLiteral("^QMDB\\d{14}(\\[删除备份\\])?\\.bak$"));
    const QDir folder(home + QStringLiteral("/DBBak"));
    // The names differ only in the time they carry, so the greatest is the newest.
    QStringList names = folder.entryList({QStringLiteral("QMDB*.bak")}, QDir::Files);
    names = names.filter(backup);
    names.sort();
    return names.isEmpty() ? QString() : folder.filePath(names.last());
}

bool PrepareBackupFile(bool marker, QString& file, QString* error, const QString& home,
                       const QDateTime& when)
{
    file = BackupFileName(home, marker, when);
    if (!MakePrivateFolder(home + QStringLiteral("/DBBak")))
        return ReportError(QStringLiteral("不能建立备份目录"), error);
    return true;
}

bool CopyDatabase(const QString& file, QString* error, const QString& home)
{
    return WriteWholeCopy(DatabaseFile(home), file, error);
}

bool BackupDatabase(bool marker, QString& file, QString* error, const QString& home,
                    const QDateTime& when)
{
    return PrepareBackupFile(marker, file, error, home, when) && CopyDatabase(file, error, home);
}

bool CompactAccessFile(Database& main, QString* error, const QString& home)
{
    const ConnectionSettings settings = main.settings();
    main.Close();

    // VACUUM rewrites the live file inside one transaction: another program
    // that has the file open keeps working on it and loses nothing.
    ConnectionSettings live;
    live.file = DatabaseFile(home);
    Database db;
    const bool compacted = db.Open(live, error) && db.Exec(QStringLiteral("VACUUM"), error);
    db.Close();

    QString reopenError;
    if (!main.Open(settings, &reopenError) && compacted && error)
        *error = reopenError;
    return compacted;
}

bool TimedBackupDue(const BackupSchedule& schedule, const QDateTime& previousTick,
                    const QDateTime& now)
{
    if (schedule.mode != 2)
        return false;
    const QDateTime due(now.date(), QTime(schedule.hour, schedule.minute));
    return due.isValid() && previousTick < due && due <= now;
}

} // namespace kelvaro
