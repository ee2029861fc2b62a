/*
 * Keeps the program's home readable by its owner alone. New folders are made 0700 and new files
 * 0600 through Qt's permission arguments. Existing entries are tightened in place with lstat and
 * chmod, which strip group and other bits and leave symbolic links alone. KeepHomePrivate walks
 * the home, a fixed list of its file names and the direct contents of two folders, counting each
 * entry changed so that one log line reports them.
 */
#include "common/PrivateFiles.h"

#include "common/ErrorLog.h"
#include "common/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace kelvaro
{

namespace
{

// Owner read, write and execute: 0700.
constexpr QFileDevice::Permissions PrivateFolder = PrivateFile | QFileDevice::ExeOwner;

// Names the program gives its own files in the home; SQLite's journals carry
// the database's name.
const char* const HomeFiles[] = {"AppConfig.xml", "QMDB.mdb", "QMDB.mdb-journal", "QMDB.mdb-wal",
                                 "QMDB.mdb-shm"};
const char* const HomeFolders[] = {"Log", "DBBak"};

// Whether the entry (never followed when a link) lost group or other permissions.
bool Tightened(const QString& path)
{
    struct stat status = {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &status) != 0 || S_ISLNK(status.st_mode) ||
        (status.st_mode & 077) == 0)
        return false;
    // Keeps the owner's bits and the setuid, setgid and sticky bits: 0755 becomes 0700, 0640
    // becomes 0600.
    return ::chmod(name.constData(), status.st_mode & 07700) == 0;
}

int TightenFolder(const QDir& folder)
{
    int changed = Tightened(folder.path()) ? 1 : 0;
    // Only the folder's direct entries; QDir::Files leaves out subfolders, so nothing deeper is
    // tightened.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        changed += Tightened(folder.filePath(name)) ? 1 : 0;
    return changed;
}

} // namespace

bool MakePrivateFolder(const QString& path)
{
    const QFileInfo folder(path);
    if (folder.isDir())
        return true;
    // Parents come first with default permissions; only the last folder gets 0700.
    QDir().mkpath(folder.absolutePath());
    // Another program may make it at the same moment.
    return QDir().mkdir(folder.absoluteFilePath(), PrivateFolder) || QFileInfo(path).isDir();
}

bool CreatePrivateFile(const QString& path, QString* error)
{
    QFile file(path);
    // NewOnly makes an existing file a failure rather than truncating it.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFile))
        return true;
    return ReportError(QStringLiteral("不能建立文件 %1：%2").arg(path, file.errorString()), error);
}

void KeepHomePrivate(const QString& home)
{
    const QDir dir(home);
    int changed = Tightened(dir.path()) ? 1 : 0;
    for (const char* name : HomeFiles)
        changed += Tightened(dir.filePath(QString::fromLatin1(name))) ? 1 : 0;
    for (const char* name : HomeFolders) {
        if (dir.exists(QString::fromLatin1(name)))
            changed += TightenFolder(QDir(dir.filePath(QString::fromLatin1(name))));
    }
    if (changed > 0)
        LogError(QStringLiteral("程序目录 %1 中有 %2 个文件或目录其他用户可以访问，"
                                "已改为只有其所有者可以访问")
                     .arg(QDir::toNativeSeparators(home))
                     .arg(changed));
}

} // namespace kelvaro
