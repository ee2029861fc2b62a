/*
 * Reads a command's words as "NAME VALUE" pairs. Repeatable options are taken out first, and the
 * rest are checked against the names a command requires or allows; failures print on stderr and
 * give exit code 1.
 */
#include "cli/CommandOptions.h"

#include <QTextStream>

namespace kelvaro
{

bool ParseOptions(const QStringList& args, const QStringList& required,
                  std::map<QString, QString>& values, QString& error, const QStringList& optional)
{
    // Pairs only: "--serial 12 --out d" gives two entries. A word found where a name belongs, or a
    // name seen twice, is reported as unrecognised.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& name = args.at(i);
        if ((!required.contains(name) && !optional.contains(name)) || values.count(name)) {
            error = QStringLiteral("无法识别的参数 %1").arg(name);
            return false;
        }
        if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
            error = QStringLiteral("%1 缺少取值").arg(name);
            return false;
        }
        values[name] = args.at(i + 1);
    }
    for (const QString& name : required) {
        if (!values.count(name)) {
            error = QStringLiteral("缺少 %1").arg(name);
            return false;
        }
    }
    return true;
}

bool TakeRepeatedOption(QStringList& args, const QString& name, QStringList& values, QString& error)
{
    // Other words are skipped two at a time, as pairs. A match is removed with its value, so i
    // already points at the next pair.
    for (qsizetype i = 0; i < args.size();) {
        if (args.at(i) != name) {
            i += 2;
            continue;
        }
        if (i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
            error = QStringLiteral("%1 缺少取值").arg(name);
            return false;
        }
        values << args.at(i + 1);
        args.remove(i, 2);
    }
    return true;
}

int CommandFailed(const QString& message)
{
    QTextStream(stderr) << "kelvaro: " << message << "\n";
    return 1;
}

} // namespace kelvaro
