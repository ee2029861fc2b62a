#include "app/U_Main.h"

#include "common/ConfigStore.h"

namespace kelvaro
{

namespace
{
// This workstation's size of the main window and whether it was maximized,
// attributes of BaseConfig (which every AppConfig.xml has).
const QString PlaceKey = QStringLiteral("BaseConfig");
const QString MaximizedName = QStringLiteral("MainWindowMaximized");
const QString WidthName = QStringLiteral("MainWindowWidth");
const QString HeightName = QStringLiteral("MainWindowHeight");
} // namespace

// The window comes back as the nurse left it on this workstation; a size that
// is no size (none stored yet, or edited away) keeps the default.
void TF_Main::RestoreWindowPlace()
{
    const int width = ReadConfig(PlaceKey, WidthName).toInt();
    const int height = ReadConfig(PlaceKey, HeightName).toInt();
    if (width > 0 && height > 0)
        resize(width, height);
    if (ReadConfig(PlaceKey, MaximizedName) == u"1")
        setWindowState(windowState() | Qt::WindowMaximized);
}

// A maximized window keeps the size it goes back to.
void TF_Main::SaveWindowPlace()
{
    const QSize size = isMaximized() ? normalGeometry().size() : this->size();
    if (size.isValid()) {
        WriteConfig(PlaceKey, WidthName, QString::number(size.width()));
        WriteConfig(PlaceKey, HeightName, QString::number(size.height()));
    }
    WriteConfig(PlaceKey, MaximizedName, isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace kelvaro
