#include "cli/Commands.h"

#include "cli/DemoData.h"
#include "common/ProgramHome.h"
#include "db/InitDb.h"

#include <QTextStream>

#include <map>

namespace kelvaro
{

namespace
{

int Fail(const QString& message)
{
    QTextStream(stderr) << "kelvaro: init-db: " << message << "\n";
    return 1;
}

// "--demo" stands alone; every other option takes one value.
bool ParseInitDbOptions(const QStringList& args, InitDbOptions& options, bool& demo, QString& error)
{
    const std::map<QString, QString*> valued = {
        {QStringLiteral("--admin-password"), &options.adminPassword},
        {QStringLiteral("--kind"), &options.databaseKind},
        {QStringLiteral("--server"), &options.server.ServerName},
        {QStringLiteral("--user"), &options.server.DBUser},
        {QStringLiteral("--password"), &options.server.DBPassword},
        {QStringLiteral("--database"), &options.server.DBName},
        {QStringLiteral("--ssl-mode"), &options.server.sslMode},
        {QStringLiteral("--ssl-ca"), &options.server.sslCaFile},
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--demo")) {
            demo = true;
            continue;
        }
        const auto option = valued.find(args.at(i));
        if (option == valued.end()) {
            error = QStringLiteral("无法识别的参数 %1").arg(args.at(i));
            return false;
        }
        if (++i >= args.size()) {
            error = QStringLiteral("%1 缺少取值").arg(option->first);
            return false;
        }
        *option->second = args.at(i);
    }
    if (options.adminPassword.isEmpty()) {
        error = QStringLiteral("管理员密码不能为空");
        return false;
    }
    return true;
}

// A password given on the command line is not written back where logs keep it.
void Report(const InitDbOptions& options, bool demo)
{
    const bool standard = options.adminPassword == InitDbOptions().adminPassword;
    QTextStream out(stdout);
    out << "kelvaro: 已在 " << ProgramHome() << " 建立新的 " << InstalledDatabaseKind()
        << " 数据库\n  以 admin 登录，密码"
        << (standard ? QStringLiteral("为 ") + options.adminPassword
                     : QStringLiteral("为 --admin-password 所给的密码"))
        << "\n";
    if (demo)
        out << "  示例护士 " << DemoNurses().join(QStringLiteral("、")) << "，密码为 "
            << DemoNursePassword << "\n";
}

} // namespace

int RunInitDbCommand(const QStringList& args)
{
    InitDbOptions options;
    bool demo = false;
    QString error;
    if (!ParseInitDbOptions(args, options, demo, error))
        return Fail(error);
    if (demo)
        options.hospitalName = QStringLiteral("示例医院");
    Database db;
    if (!InitDatabase(options, db, &error))
        return Fail(error);
    if (demo && !AddDemoData(db, QDateTime::currentDateTime(), &error))
        return Fail(QStringLiteral("数据库已建立，但示例数据未能写入：%1").arg(error));
    Report(options, demo);
    return 0;
}

} // namespace kelvaro
