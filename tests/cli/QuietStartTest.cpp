/*
 * Runs the built program with the desktop and runtime-directory variables removed, as a user would
 * in a plain shell, and checks that no Qt warning about the runtime directory or standard paths
 * reaches stderr. It covers a successful init, a successful render and an unknown command, and
 * checks each one's exit status.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// What a newcomer sees when he runs the program's commands in a shell
// without a desktop session: no Qt warnings about its runtime directory.
TEST(QuietStart, HeadlessCommandsWarnOfNothingWithoutARuntimeDirectory)
{
    QTemporaryDir work;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing these variables leaves Qt with no display and no runtime directory.
    for (const char* name : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    const auto run = [&](const QStringList& arguments, QString& errors) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(work.path());
        // KELVARO_PROGRAM is a macro set at build time that holds the program's path.
        program.start(QStringLiteral(KELVARO_PROGRAM), arguments);
        EXPECT_TRUE(program.waitForFinished(120000));
        errors = QString::fromLocal8Bit(program.readAllStandardError());
        return program.exitCode();
    };
    const struct {
        QStringList arguments;
        int status;
    } commands[] = {
        {{"--home", "ward", "init-db", "--demo"}, 0},
        {{"--home", "ward", "render", "--serial", "20240101", "--week", "1", "--out", "w1.png"}, 0},
        {{"--home", "ward", "no-such-command"}, 2},
    };
    for (const auto& [arguments, status] : commands) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QString errors;
        EXPECT_EQ(run(arguments, errors), status) << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("QStandardPaths"))) << errors.toStdString();
    }
    // The PNG may be resolved against the home or the working directory; either location passes.
    EXPECT_TRUE(QFile::exists(work.filePath(QStringLiteral("ward/w1.png"))) ||
                QFile::exists(work.filePath(QStringLiteral("w1.png"))));
}

} // namespace
