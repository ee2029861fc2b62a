#include "ui/Application.h"

#include "ui/FocusStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QTranslator>

namespace kelvaro
{

namespace
{

// Qt 6 asks for the names of file types ("Folder", "%1 File") in a context
// that its Chinese texts do not carry yet; they carry them for the file
// dialog, which is where the names are shown.
class FileTypeNames : public QTranslator
{
public:
    FileTypeNames(const QTranslator& qtTexts, QObject* parent)
        : QTranslator(parent), qtTexts_(qtTexts)
    {
    }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return qtTexts_.translate("QFileDialog", source, disambiguation, n);
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator& qtTexts_;
};

} // namespace

void PrepareEnvironment()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString directory =
        QDir::tempPath() + QStringLiteral("/runtime-") + qEnvironmentVariable("USER", "kelvaro");
    if (QDir().mkpath(directory) &&
        QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(directory));
}

void PrepareApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("kelvaro"));
    // No display name: Qt would append it to every caption.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto* translator = new QTranslator(&app);
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        QCoreApplication::installTranslator(new FileTypeNames(*translator, &app));
    }
    QApplication::setStyle(NewFocusStyle().release()); // the application owns it
}

} // namespace kelvaro
