/*
 * Finds and enters an installation's home. ResolveProgramHome picks the folder. EnterProgramHome
 * creates it, makes it the working directory and remembers its absolute path. ProgramHome returns
 * that path or, before any successful entry, the current directory. The installation settings come
 * through ReadConfig, which opens AppConfig.xml relative to the working directory.
 */
#include "common/ProgramHome.h"

#include "common/ConfigStore.h"
#include "common/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>

namespace kelvaro
{

namespace
{

// Function-local static, empty until EnterProgramHome succeeds.
QString& EnteredHome()
{
    static QString home;
    return home;
}

QString EnvironmentPath(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString InstallationSetting(const QString& attribute)
{
    return ReadConfig(QStringLiteral("BaseConfig|Installation"), attribute);
}

} // namespace

QString ResolveProgramHome(const QString& explicitHome)
{
    if (!explicitHome.isEmpty())
        return explicitHome;
    const QString kelvaroHome = EnvironmentPath("KELVARO_HOME");
    if (!kelvaroHome.isEmpty())
        return kelvaroHome;
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    const QString dataHome = EnvironmentPath("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(dataHome))
        return dataHome + QStringLiteral("/kelvaro");
    // With XDG_DATA_HOME unset or relative, $HOME/.local/share/kelvaro.
    return QDir::homePath() + QStringLiteral("/.local/share/kelvaro");
}

bool EnterProgramHome(const QString& home)
{
    if (home.isEmpty())
        return false;
    // Made absolute before the working directory changes under a relative name.
    const QString absolute = QDir::cleanPath(QFileInfo(home).absoluteFilePath());
    if (!MakePrivateFolder(absolute) || !QDir::setCurrent(absolute))
        return false;
    // Remembered only after setCurrent succeeds, so a failed entry keeps the earlier home.
    EnteredHome() = absolute;
    return true;
}

QString ProgramHome()
{
    return EnteredHome().isEmpty() ? QDir::currentPath() : EnteredHome();
}

QString InstalledDatabaseKind()
{
    return InstallationSetting(QStringLiteral("DatabaseKind"));
}

QString InstalledHospitalName()
{
    return InstallationSetting(QStringLiteral("HospitalName"));
}

} // namespace kelvaro
