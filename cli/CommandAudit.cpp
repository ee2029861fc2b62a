#include "cli/CommandAudit.h"

#include "common/ErrorLog.h"
#include "db/AuditLog.h"
#include "db/HomeDatabase.h"
#include "ward/WardService.h"

#include <pwd.h>
#include <unistd.h>

namespace kelvaro
{

namespace
{

// Options whose value is a password: --password, --admin-password, and
// their misspellings, which fail but are audited all the same.
bool IsSecret(const QString& option)
{
    return option.startsWith(QLatin1String("--")) &&
           (option.contains(QLatin1String("pas"), Qt::CaseInsensitive) ||
            option.contains(QLatin1String("pw"), Qt::CaseInsensitive));
}

QString SerialNumberOf(const QStringList& args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--serial"));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

// Records due for archiving are archived before any command sees them. A
// failure does not stop the command: it goes to the error log, and the
// next command or start tries again.
void ArchiveDueRecords(const QString& name)
{
    if (name == u"init-db")
        return;
    Database db;
    if (!OpenHomeDatabase(db))
        return;
    int archived = 0;
    QString error;
    if (!WardService(db, QStringLiteral("admin"), CommandLineUser())
             .ArchiveDue(QDateTime::currentDateTime(), archived, &error))
        LogError(QStringLiteral("自动归档失败，错误原因：") + error);
}

} // namespace

QString AuditedCommandLine(const QString& name, const QStringList& args)
{
    QStringList words{name};
    for (qsizetype i = 0; i < args.size(); ++i) {
        words << args.at(i);
        if (IsSecret(args.at(i)) && i + 1 < args.size()) {
            words << QStringLiteral("***");
            ++i;
        }
    }
    return words.join(u' ');
}

QString CommandLineUser()
{
    const passwd* user = ::getpwuid(::geteuid());
    return QStringLiteral("命令行:") +
           (user ? QString::fromLocal8Bit(user->pw_name) : QString::number(::geteuid()));
}

int RunAuditedCommand(const QString& name, const std::function<int(const QStringList&)>& run,
                      const QStringList& args)
{
    ArchiveDueRecords(name);
    const int exitCode = run(args);
    Database db;
    if (!OpenHomeDatabase(db))
        return exitCode;
    AppendAuditOrLog(db, {CommandLineUser(),
                          AuditedCommandLine(name, args),
                          exitCode == 0 ? QStringLiteral("完成")
                                        : QStringLiteral("失败（退出码 %1）").arg(exitCode),
                          {},
                          SerialNumberOf(args)});
    return exitCode;
}

} // namespace kelvaro
