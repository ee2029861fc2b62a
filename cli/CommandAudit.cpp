#include "cli/CommandAudit.h"

#include "common/ErrorLog.h"
#include "db/AuditLog.h"
#include "db/HomeDatabase.h"
#include "db/Users.h"
#include "ward/WardService.h"

#include <pwd.h>
#include <unistd.h>

namespace kelvaro
{

namespace
{

// Options whose value is a password: --password, --admin-password, and
// their misspellings, which fail but are audited all the same. The file a
// password is read from is no secret.
bool IsSecret(const QString& option)
{
    return option.startsWith(QLatin1String("--")) && !option.endsWith(QLatin1String("-file")) &&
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
void ArchiveDueRecords(Database& db)
{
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
    // Opening the home's database checks, before the command's work, that the
    // audit's protections are in place (puts back, logs and audits those
    // missing); init-db makes the database it would find.
    Database db;
    if (name != QLatin1String("init-db") && OpenHomeDatabase(db)) {
        HashPasswordsOfOlderVersions(db);
        ArchiveDueRecords(db);
    }
    const int exitCode = run(args);
    if (!db.IsOpen() && !OpenHomeDatabase(db))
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
