/*
 * Turns the adt-listen command words into listening options. The allow list is read first, then
 * the remaining words are parsed with --port required. After that the port, the bind address, the
 * connection limits and the optional TLS files are checked in turn, and the first error stops the
 * check.
 */
#include "cli/AdtListenOptions.h"

#include "cli/CommandOptions.h"
#include "cli/ListenWords.h"
#include "interop/MllpTls.h"

namespace kelvaro
{

namespace
{

bool ReadTls(const OptionValues& values, std::optional<QSslConfiguration>& tls, QString& error)
{
    const auto value = [&values](const char* name) {
        const auto given = values.find(QLatin1String(name));
        return given == values.end() ? QString() : given->second;
    };
    const TlsFiles files{value("--tls-cert"), value("--tls-key"), value("--tls-ca")};
    // When no TLS option is given, `tls` stays empty and the server listens without TLS.
    if (files.certificate.isEmpty() && files.key.isEmpty() && files.authority.isEmpty())
        return true;
    // A CA alone, or only one of cert and key, is refused.
    if (files.certificate.isEmpty() || files.key.isEmpty()) {
        error = QStringLiteral("TLS 须同时给出 --tls-cert 和 --tls-key");
        return false;
    }
    QSslConfiguration configuration;
    if (!ReadTlsConfiguration(files, configuration, &error))
        return false;
    // `tls` is set only after the files were read, so a failure leaves it empty.
    tls = configuration;
    return true;
}

} // namespace

bool ReadAdtListenOptions(const QStringList& args, AdtListenOptions& options, QString& error)
{
    QStringList words = args;
    OptionValues values;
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
