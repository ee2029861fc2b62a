#include "ui/FileDialog.h"

#include "common/ConfigStore.h"
#include "ui/DialogRunner.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <utility>

namespace kelvaro
{

namespace
{

// Where this workstation's last chosen file lay: an attribute of BaseConfig
// in AppConfig.xml.
const QString FolderElement = QStringLiteral("BaseConfig");
const QString FolderAttribute = QStringLiteral("LastFolder");
constexpr int DateColumn = 3;

FileDialogHandler& InstalledHandler()
{
    static FileDialogHandler handler;
    return handler;
}

// The file system model writes 修改日期 in the system's locale, which on a
// C locale is English; the dialog shows it in the program's own.
class DatesInOwnLocale : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& item, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || item.column() != DateColumn || !files)
            return QIdentityProxyModel::data(item, role);
        return QLocale().toString(files->lastModified(mapToSource(item)), QLocale::ShortFormat);
    }
};

// The folder of the last file chosen, while it is still there; else none,
// and the dialog starts in the program home.
QString LastFolder()
{
    const QString folder = ReadConfig(FolderElement, FolderAttribute);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// Remembering is a convenience: a configuration that cannot be written
// leaves the next dialog in the home.
void RememberFolderOf(const QString& file)
{
    if (!file.isEmpty())
        WriteConfig(FolderElement, FolderAttribute, QFileInfo(file).absolutePath());
}

QString RunFileDialog(QWidget* parent, const FileRequest& request)
{
    const bool save = request.mode == FileRequest::Mode::Save;
    QFileDialog dialog(parent, {}, LastFolder());
    dialog.setProxyModel(new DatesInOwnLocale(&dialog));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (RunModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString ChooseFile(QWidget* parent, const FileRequest& request)
{
    const FileDialogHandler handler = InstalledHandler();
    if (handler)
        return handler(request);
    const QString chosen = RunFileDialog(parent, request);
    RememberFolderOf(chosen);
    return chosen;
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    return std::exchange(InstalledHandler(), std::move(handler));
}

} // namespace kelvaro
