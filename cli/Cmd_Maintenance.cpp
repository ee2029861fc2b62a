/*
 * Runs the backup and compact commands on the local database file. Both refuse to act when the
 * installed database kind is a server, reporting that on stderr. Backup writes the new file's path
 * to stdout and then logs the hash chain ends if the database opens. Compact opens the database,
 * compacts it, and reports success on stderr.
 */
#include "cli/Commands.h"

#include "common/ProgramHome.h"
#include "db/HashChain.h"
#include "db/HomeDatabase.h"
#include "db/Maintenance.h"

#include <QTextStream>

namespace kelvaro
{

namespace
{

int Fail(const QString& command, const QString& message)
{
    QTextStream(stderr) << "kelvaro: " << command << ": " << message << "\n";
    return 1;
}

QString WithReason(const QString& message, const QString& reason)
{
    // For example, "备份失败" with reason "disk full" becomes "备份失败 错误原因：disk full"; an empty reason
    // adds nothing.
    return reason.isEmpty() ? message : message + QStringLiteral(" 错误原因：") + reason;
}

// Backup and compaction are for the local database file; a server keeps its
// databases with its own tools.
bool OnServer(const QString& command)
{
    const QString kind = InstalledDatabaseKind();
    if (!IsServerKind(kind))
        return false;
    // Fail is used here only for its message; the caller returns the exit status when this gives
    // true.
    Fail(command, QStringLiteral("%2 的 %1 数据库由服务器自身的工具备份和维护，"
                                 "未做任何操作")
                      .arg(kind, ProgramHome()));
    return true;
}

} // namespace

int RunBackupCommand(const QStringList& args)
{
    const QString command = QStringLiteral("backup");
    // Named, not echoed: a word after an option may be a password.
    if (!args.isEmpty() && args != QStringList{QStringLiteral("--mark")})
        return Fail(command, QStringLiteral("无法识别的参数 %1")
                                 .arg(args.first() == u"--mark" ? args.at(1) : args.first()));
    if (OnServer(command))
        return 1;
    QString file;
    QString error;
    // True exactly when --mark was given, since any other argument was rejected above.
    if (!BackupDatabase(!args.isEmpty(), file, &error))
        return Fail(command, WithReason(QStringLiteral("备份数据库失败，请重试!"), error));
    Database db;
    // Chain ends are logged only if the database opens; a failure here does not undo a finished
    // backup.
    if (OpenHomeDatabase(db))
        LogChainEnds(db);
    QTextStream(stdout) << file << "\n";
    return 0;
}

int RunCompactCommand(const QStringList& args)
{
    const QString command = QStringLiteral("compact");
    if (!args.isEmpty())
        return Fail(command, QStringLiteral("无法识别的参数 %1").arg(args.first()));
    if (OnServer(command))
        return 1;
    Database db;
    QString error;
    if (!OpenHomeDatabase(db, &error))
        return Fail(command,
                    WithReason(QStringLiteral("连接数据库失败，请确认数据库文件存在!"), error));
    if (!CompactAccessFile(db, &error))
        return Fail(command, WithReason(QStringLiteral("压缩数据库失败，请重试!"), error));
    // Success goes to stderr, leaving stdout empty for this command.
    QTextStream(stderr) << "kelvaro: compact: 压缩数据库成功!\n";
    // The connection must still be open after compaction, or the command fails despite the message
    // above.
    if (!db.IsOpen())
        return Fail(command, QStringLiteral("连接数据库失败，请确认数据库文件存在!"));
    return 0;
}

} // namespace kelvaro
