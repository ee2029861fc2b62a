/*
 * Gets a command's password from the first line of a file or of standard input, or from the
 * option's own value with a warning. Giving both at once is refused.
 */
#include "cli/PasswordOption.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace kelvaro
{

namespace
{

bool ReadFirstLine(const QString& path, QString& line, QString& error)
{
    const bool standardInput = path == QLatin1String("-");
    QFile file(standardInput ? QString() : path);
    // The path "-" opens the process's stdin through the QFile instead of a file on disk.
    if (!(standardInput ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly))) {
        error = QStringLiteral("不能读取密码文件 %1：%2").arg(path, file.errorString());
        return false;
    }
    // Only the first line is read, and its LF or CRLF ending is dropped; a line left empty is
    // refused.
    line = QString::fromUtf8(file.readLine()).remove(u'\n').remove(u'\r');
    if (line.isEmpty()) {
        error = standardInput ? QStringLiteral("标准输入的第一行没有密码")
                              : QStringLiteral("密码文件 %1 的第一行没有密码").arg(path);
        return false;
    }
    return true;
}

} // namespace

bool PasswordOption::Read(QString& password, QString& error) const
{
    if (plain && file) {
        error = QStringLiteral("%1 和 %2 不能同时给出").arg(name, fileName());
        return false;
    }
    if (file)
        return ReadFirstLine(*file, password, error);
    if (plain) {
        QTextStream(stderr) << QStringLiteral("kelvaro: 警告：%1 的值在进程列表中其他用户可以看到，"
                                              "请改用 %2 FILE（\"-\" 为标准输入）\n")
                                   .arg(name, fileName());
        password = *plain;
    }
    return true;
}

} // namespace kelvaro
