#include "cli/ListenWords.h"

#include "cli/CommandOptions.h"

namespace kelvaro
{

bool ReadPort(const OptionValues& values, quint16& port, QString& error)
{
    bool ok = false;
    const uint number = values.at(QStringLiteral("--port")).toUInt(&ok);
    if (!ok || number > 65535) {
        error = QStringLiteral("--port needs a port number from 0 to 65535 (0: any free port)");
        return false;
    }
    port = quint16(number);
    return true;
}

bool ReadBind(const OptionValues& values, QHostAddress& address, QString& error)
{
    const auto bind = values.find(QStringLiteral("--bind"));
    address =
        bind == values.end() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(bind->second);
    if (address.isNull()) {
        error = QStringLiteral("--bind needs an IP address, such as 0.0.0.0 for every interface");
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
        error = QStringLiteral("%1 needs a whole number from %2 to %3")
                    .arg(name)
                    .arg(lowest)
                    .arg(highest);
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
    for (const QString& text : texts) {
        if (!allowed.Add(text, &error))
            return false;
    }
    return true;
}

} // namespace kelvaro
