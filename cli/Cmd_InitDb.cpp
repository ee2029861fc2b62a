/*
 * Builds a new database in the program home from command-line options, optionally with demo data.
 * ParseInitDbOptions fills InitDbOptions and turns the plain-or-file password options into
 * passwords. RunInitDbCommand then reads the workstation password file if one was named and calls
 * InitDatabase. When --demo is set, it adds the demo data afterwards. Report prints where the
 * database is and how to log in, echoing the admin password only when it is the default.
 */
#include "cli/Commands.h"

#include "cli/DemoData.h"
#include "cli/PasswordOption.h"
#include "common/ProgramHome.h"
#include "db/InitDb.h"

#include <QFile>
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
bool ParseInitDbOptions(const QStringList& args, InitDbOptions& options, bool& demo,
                        QString& passwordFile, QString& error)
{
    PasswordOption admin{QStringLiteral("--admin-password")}, server{QStringLiteral("--password")};
    // Each password option is reached by two names, its plain form and its file form; both store
    // into the option's own optionals, and PasswordOption::Read later turns them into one
    // password.
    std::map<QString, std::optional<QString>*> secret;
    for (PasswordOption* password : {&admin, &server}) {
        secret[password->name] = &password->plain;
        secret[password->fileName()] = &password->file;
    }
    const std::map<QString, QString*> valued = {
        {QStringLiteral("--kind"), &options.databaseKind},
        {QStringLiteral("--server"), &options.server.ServerName},
        {QStringLiteral("--user"), &options.server.DBUser},
        {QStringLiteral("--database"), &options.server.DBName},
        {QStringLiteral("--ssl-mode"), &options.server.sslMode},
        {QStringLiteral("--ssl-ca"), &options.server.sslCaFile},
        {QStringLiteral("--ssl-cert"), &options.server.sslCertFile},
        {QStringLiteral("--ssl-key"), &options.server.sslKeyFile},
        {QStringLiteral("--workstation-user"), &options.workstation.name},
        {QStringLiteral("--workstation-password-file"), &passwordFile},
    };
    // Options are taken in name-value pairs, and i is advanced past each value. For example,
    // "--user nurse --demo" sets the user, then demo.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (const auto password = secret.find(args.at(i)); password != secret.end()) {
            // A password option given as the last argument has no value and is rejected.
            if (++i >= args.size()) {
                error = QStringLiteral("%1 缺少取值").arg(password->first);
                return false;
            }
            *password->second = args.at(i);
            continue;
        }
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
    // The server password is read even when empty; only the admin password must be non-empty.
    if (!admin.Read(options.adminPassword, error) || !server.Read(options.server.DBPassword, error))
        return false;
    if (options.adminPassword.isEmpty()) {
        error = QStringLiteral("管理员密码不能为空");
        return false;
    }
    return true;
}

// The first line of the file, without its line end.
bool ReadPasswordFile(const QString& file, QString& password, QString& error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("无法读取密码文件 %1：%2").arg(file, in.errorString());
        return false;
    }
    // readLine keeps the line end, and both characters are removed so Windows files work. For
    // example, "abc\r\n" gives "abc".
    password = QString::fromUtf8(in.readLine()).remove(u'\n').remove(u'\r');
    if (password.isEmpty()) {
        error = QStringLiteral("密码文件 %1 的第一行没有密码").arg(file);
        return false;
    }
    return true;
}

// A password given on the command line is not written back where logs keep it.
void Report(const InitDbOptions& options, bool demo)
{
    // Only the default-constructed admin password counts as standard. Any other password is
    // described, not printed.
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
    QString passwordFile, error;
    // The workstation password file is read only when --workstation-password-file was given.
    if (!ParseInitDbOptions(args, options, demo, passwordFile, error) ||
        (!passwordFile.isEmpty() &&
         !ReadPasswordFile(passwordFile, options.workstation.password, error)))
        return Fail(error);
    // Set before InitDatabase so the demo name goes into the new database.
    if (demo)
        options.hospitalName = QStringLiteral("示例医院");
    Database db;
    if (!InitDatabase(options, db, &error))
        return Fail(error);
    // The database already exists at this point, so the message says only the demo data failed.
    if (demo && !AddDemoData(db, QDateTime::currentDateTime(), &error))
        return Fail(QStringLiteral("数据库已建立，但示例数据未能写入：%1").arg(error));
    Report(options, demo);
    return 0;
}

} // namespace kelvaro
