/*
 * Writes a new AppConfig.xml in the working directory. The file holds the installation's database
 * kind and hospital name, plus fixed defaults: an empty connection, backup mode 1 at 17:30, no
 * printer and zero margins. ConfigText fills the template, Attribute prepares each value for an
 * attribute, and CreateAppConfig writes the result through ToCodePage.
 */
#include "db/NewAppConfig.h"

#include "common/CodePage.h"
#include "common/PrivateFiles.h"
#include "common/ReportError.h"

#include <QFile>

namespace kelvaro
{

namespace
{

QString Attribute(const QString& value)
{
    // toHtmlEscaped turns &, <, > and " into entities, so a value cannot close its attribute
    // early. A newline becomes &#10; because an XML parser reads a literal newline in an attribute
    // as a space.
    return QString(value.toHtmlEscaped()).replace(u'\n', QStringLiteral("&#10;"));
}

QString ConfigText(const QString& databaseKind, const QString& hospitalName)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
                          "<AppConfig>\n"
                          "\t<BaseConfig>\n"
                          "\t\t<Installation DatabaseKind=\"%1\" HospitalName=\"%2\"/>\n"
                          "\t\t<DBConnect Value=\"\"/>\n"
                          "\t\t<BackupDB BackupDBMode=\"1\" AutoBackupTime=\"17:30\"/>\n"
                          "\t\t<Printer Value=\"\"/>\n"
                          "\t\t<Margin Offset=\"0\" TitleOffset=\"0\"/>\n"
                          "\t</BaseConfig>\n"
                          "</AppConfig>\n")
        .arg(Attribute(databaseKind), Attribute(hospitalName));
}

} // namespace

bool CreateAppConfig(const QString& databaseKind, const QString& hospitalName, QString* error)
{
    QFile file(QStringLiteral("AppConfig.xml"));
    // NewOnly makes the open fail when AppConfig.xml already exists, so an existing configuration
    // is never replaced. An open, write or flush failure each reports QFile's error string.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFile) ||
        file.write(ToCodePage(ConfigText(databaseKind, hospitalName))) < 0 || !file.flush()) {
        return ReportError(QStringLiteral("无法写入 AppConfig.xml：%1").arg(file.errorString()),
                           error);
    }
    return true;
}

} // namespace kelvaro
