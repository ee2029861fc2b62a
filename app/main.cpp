#include "app/WindowHost.h"
#include "cli/CommandAudit.h"
#include "cli/CommandLine.h"
#include "common/PrivateFiles.h"
#include "common/ProgramHome.h"
#include "ui/Application.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTextStream>

using namespace kelvaro;

namespace
{

int RunWindow(QApplication& app)
{
    WindowHost host;
    host.Open();
    return app.exec();
}

// Files named on the command line mean what they mean in the shell that typed
// them, though the program works in its home.
QStringList WithTypedPaths(QStringList args, const QDir& typedIn)
{
    static const QStringList fileOptions = {QStringLiteral("--in"),
                                            QStringLiteral("--out"),
                                            QStringLiteral("--ssl-ca"),
                                            QStringLiteral("--tls-cert"),
                                            QStringLiteral("--tls-key"),
                                            QStringLiteral("--tls-ca"),
                                            QStringLiteral("--ssl-cert"),
                                            QStringLiteral("--ssl-key"),
                                            QStringLiteral("--admin-password-file"),
                                            QStringLiteral("--password-file"),

                                            QStringLiteral("--workstation-password-file")};
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (fileOptions.contains(args.at(i))) {
            ++i;
            // "-" is the standard input, not a file of that name.
            if (!args.at(i).isEmpty() && args.at(i) != QLatin1String("-"))
                args[i] = typedIn.absoluteFilePath(args.at(i));
        }
    }
    return args;
}

// A headless command needs no display; only the window does.
bool WantsWindow(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray word(argv[i]);
        if (word == "--home" && i + 1 < argc)
            ++i;
        else if (!word.startsWith("--home="))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!WantsWindow(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(KELVARO_VERSION));
    // Parsed before the Chinese translation is installed: the command line
    // speaks English, as its manual does.
    const CommandLine line = ParseCommandLine(app.arguments());
    if (line.answered)
        return *line.answered;
    PrepareApplication(app);
    Q_INIT_RESOURCE(icon); // a static library's resources are linked in when named
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/KelvaroIcon")));
    QApplication::setDesktopFileName(QStringLiteral("org.kelvaro.Kelvaro"));

    const QStringList commandArgs = WithTypedPaths(line.commandArgs, QDir::current());
    if (!EnterProgramHome(ResolveProgramHome(line.home))) {
        QTextStream(stderr) << "kelvaro: 无法使用程序目录 " << ResolveProgramHome(line.home)
                            << "\n";
        return 1;
    }
    KeepHomePrivate(ProgramHome());
    if (!line.command)
        return RunWindow(app);
    return RunAuditedCommand(line.commandName, line.command, commandArgs);
}
