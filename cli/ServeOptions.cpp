/*
 * Turns the words of `serve` into ServeOptions. --plain is taken out first; the rest go through
 * the shared readers for allowed peers, port, bind address and connection limit; the certificate
 * and key are checked and loaded last. Plain HTTP needs both certificate words absent and a
 * loopback address.
 */
#include "cli/ServeOptions.h"

#include "cli/CommandOptions.h"
#include "cli/ListenWords.h"
#include "interop/MllpTls.h"

#include <QFile>

namespace kelvaro
{

namespace
{

// An option that was not given reads as an empty string, which the code below takes as absent.
QString Value(const OptionValues& values, const char* name)
{
    const auto given = values.find(QLatin1String(name));
    return given == values.end() ? QString() : given->second;
}

// The certificate and key as the server takes them (PEM), checked first: a
// key that is not the certificate's would fail at the first nurse's tablet.
bool ReadCertificate(const OptionValues& values, bool plain, WebServerSettings& server,
                     QString& error)
{
    const TlsFiles files{Value(values, "--tls-cert"), Value(values, "--tls-key"), {}};
    // With --plain, giving either file is an error; with neither, nothing is loaded and the
    // settings' certificate and key stay as they were.
    if (plain) {
        if (files.certificate.isEmpty() && files.key.isEmpty())
            return true;
        error = QStringLiteral("--plain 与 --tls-cert、--tls-key 不能同时使用");
        return false;
    }
    if (files.certificate.isEmpty() || files.key.isEmpty()) {
        error = QStringLiteral("需要医院的证书和私钥：--tls-cert 文件 --tls-key 文件"
                               "（仅在本机反向代理之后才可用 --plain）");
        return false;
    }
    QSslConfiguration checked;
    // The pair must first load as a TLS configuration, whose reason is passed on; only then are
    // the files read again as raw bytes.
    if (!ReadTlsConfiguration(files, checked, &error))
        return false;
    QFile certificate(files.certificate), key(files.key);
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("无法读取证书或私钥文件");
        return false;
    }
    // The library reads them as C strings.
    server.certificatePem = certificate.readAll() + '\0';
    server.keyPem = key.readAll() + '\0';
    return true;
}

} // namespace

bool ReadServeOptions(const QStringList& args, ServeOptions& options, QString& error)
{
    QStringList words = args;
    // Taken out before parsing, so the option parser never sees it; given twice, it still counts
    // once.
    const bool plain = words.removeAll(QStringLiteral("--plain")) > 0;
    OptionValues values;
    quint16 port = 0;
    if (!ReadAllowed(words, options.allowed, error) ||
        !ParseOptions(words, {QStringLiteral("--port")}, values, error,
                      {QStringLiteral("--bind"), QStringLiteral("--max-connections"),
                       QStringLiteral("--tls-cert"), QStringLiteral("--tls-key")}) ||
        !ReadPort(values, port, error) || !ReadBind(values, options.address, error) ||
        !ReadNumber(values, QStringLiteral("--max-connections"), 1, 10000,
                    options.server.limits.maxConnections, error) ||
        !ReadCertificate(values, plain, options.server, error))
        return false;
    // Checked only after ReadBind, since only then is the address known.
    if (plain && !options.address.isLoopback()) {
        error = QStringLiteral("--plain 只能绑定本机回环地址（如 127.0.0.1），供同一台机器上的"
                               "反向代理使用；网络上只提供 HTTPS");
        return false;
    }
    options.server.port = port;
    options.server.address = options.address.toString();
    return true;
}

} // namespace kelvaro
