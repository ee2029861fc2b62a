/*
 * Reads the listening commands' shared options from the parsed values. Each reader sets its output
 * only when the value passes, and otherwise writes a message for the user.
 */
#include "cli/ListenWords.h"

#include "cli/CommandOptions.h"

namespace kelvaro
{

bool ReadPort(const OptionValues& values, quint16& port, QString& error)
{
    bool ok = false;
    // at requires --port among the values and throws std::out_of_range without it; toUInt also
    // rejects negative numbers.
    const uint number = values.at(QStringLiteral("--port")).toUInt(&ok);
    if (!ok || number > 65535) {
        error = QStringLiteral("--port 须为0至65535之间的端口号（0：任一空闲端口）");
        return false;
    }
    port = quint16(number);
    return true;
}

bool ReadBind(const OptionValues& values, QHostAddress& address, QString& error)
{
    const auto bind = values.find(QStringLiteral("--bind"));
    // Text that is no IP address gives a null QHostAddress, which is caught below.
    address =
        bind == values.end() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(bind->second);
    if (address.isNull()) {
        error = QStringLiteral("--bind 须为IP地址，例如 0.0.0.0 表示所有网络接口");
        return false;
    }
    return true;
}

bool ReadNumber(const OptionValues& values, const QString& name, int lowest, int highest,
                int& number, QString& error)
{
    const auto given = values.find(name);
    if (given == values.end())
        return true;
    bool ok = false;
    const int read = given->second.toInt(&ok);
    if (!ok || read < lowest || read > highest) {
        error = QStringLiteral("%1 须为%2至%3之间的整数").arg(name).arg(lowest).arg(highest);
        return false;
    }
    number = read;
    return true;
}

bool ReadAllowed(QStringList& args, AllowedPeers& allowed, QString& error)
{
    QStringList texts;
    if (!TakeRepeatedOption(args, QStringLiteral("--allow"), texts, error))
        return false;
    // An entry that fails stops the loop, with the entries before it already added.
    for (const QString& text : texts) {
        if (!allowed.Add(text, &error))
            return false;
    }
    return true;
}

} // namespace kelvaro
