#include "common/PrivateFiles.h"

#include "common/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvaro
{

namespace
{

constexpr QFileDevice::Permissions PrivateFolder = PrivateFile | QFileDevice::ExeOwner;

} // namespace

bool MakePrivateFolder(const QString& path)
{
    const QFileInfo folder(path);
    if (folder.isDir())
        return true;
    QDir().mkpath(folder.absolutePath());
    // Another program may make it at the same moment.
    return QDir().mkdir(folder.absoluteFilePath(), PrivateFolder) || QFileInfo(path).isDir();
}

bool CreatePrivateFile(const QString& path, QString* error)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFile))
        return true;
    return ReportError(QStringLiteral("不能建立文件 %1：%2").arg(path, file.errorString()), error);
}

} // namespace kelvaro
