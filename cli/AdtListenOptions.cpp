#include "cli/AdtListenOptions.h"

#include "cli/CommandOptions.h"
#include "interop/MllpTls.h"

namespace kelvaro
{

namespace
{

using Values = std::map<QString, QString>;

bool ReadPort(const Values& values, quint16& port, QString& error)
{
    bool ok = false;
    const uint number = values.at(QStringLiteral("--port")).toUInt(&ok);
    if (!ok || number > 65535) {
        error = QStringLiteral("--port 须为0至65535之间的端口号（0：任一空闲端口）");
        return false;
    }
    port = quint16(number);
    return true;
}

bool ReadBind(const Values& values, QHostAddress& address, QString& error)
{
    const auto bind = values.find(QStringLiteral("--bind"));
    address =
        bind == values.end() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(bind->second);
    if (address.isNull()) {
        error = QStringLiteral("--bind 须为IP地址，例如 0.0.0.0 表示所有网络接口");
        return false;
    }
    return true;
}

// `name`'s whole number from `lowest` to `highest`, `number` kept when absent.
bool ReadNumber(const Values& values, const QString& name, int lowest, int highest, int& number,
                QString& error)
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

bool ReadTls(const Values& values, std::optional<QSslConfiguration>& tls, QString& error)
{
    const auto value = [&values](const char* name) {
        const auto given = values.find(QLatin1String(name));
        return given == values.end() ? QString() : given->second;
    };
    const TlsFiles files{value("--tls-cert"), value("--tls-key"), value("--tls-ca")};
    if (files.certificate.isEmpty() && files.key.isEmpty() && files.authority.isEmpty())
        return true;
    if (files.certificate.isEmpty() || files.key.isEmpty()) {
        error = QStringLiteral("TLS 须同时给出 --tls-cert 和 --tls-key");
        return false;
    }
    QSslConfiguration configuration;
    if (!ReadTlsConfiguration(files, configuration, &error))
        return false;
    tls = configuration;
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

} // namespace

bool ReadAdtListenOptions(const QStringList& args, AdtListenOptions& options, QString& error)
{
    QStringList words = args;
    Values values;
    MllpServerSettings& server = options.server;
    return ReadAllowed(words, server.allowed, error) &&
           ParseOptions(words, {QStringLiteral("--port")}, values, error,
                        {QStringLiteral("--bind"), QStringLiteral("--max-connections"),
                         QStringLiteral("--idle-timeout"), QStringLiteral("--tls-cert"),
                         QStringLiteral("--tls-key"), QStringLiteral("--tls-ca")}) &&
           ReadPort(values, options.port, error) && ReadBind(values, options.address, error) &&
           ReadNumber(values, QStringLiteral("--max-connections"), 1, 100000, server.maxConnections,
                      error) &&
           ReadNumber(values, QStringLiteral("--idle-timeout"), 1, 86400, server.limits.idleSeconds,
                      error) &&
           ReadTls(values, server.tls, error);
}

} // namespace kelvaro
