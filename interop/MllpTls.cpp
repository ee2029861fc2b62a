#include "interop/MllpTls.h"

#include "common/ReportError.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslCipher>
#include <QSslKey>
#include <QSslSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace kelvaro
{

namespace
{

// Keys and certificates are a few kilobytes; a larger file is not one.
constexpr qint64 MaxPemBytes = 1024 * 1024;

bool ReadPem(const QString& path, QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReportError(QStringLiteral("无法读取 %1：%2").arg(path, file.errorString()), error);
    bytes = file.read(MaxPemBytes);
    return true;
}

bool ReadCertificates(const QString& path, QList<QSslCertificate>& certificates, QString* error)
{
    QByteArray bytes;
    if (!ReadPem(path, bytes, error))
        return false;
    certificates = QSslCertificate::fromData(bytes, QSsl::Pem);
    if (certificates.isEmpty())
        return ReportError(QStringLiteral("%1 中没有PEM证书").arg(path), error);
    return true;
}

bool ReadKey(const QString& path, QSslKey& key, QString* error)
{
    QByteArray bytes;
    if (!ReadPem(path, bytes, error))
        return false;
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        key = QSslKey(bytes, algorithm);
        if (!key.isNull())
            return true;
    }
    return ReportError(QStringLiteral("%1 中没有未加密的PEM私钥（RSA、EC或DSA）").arg(path), error);
}

// The TLS library loads the certificate and key when a handshake starts, and
// only then says that they do not belong together. Start the server side of
// one on a socket pair of our own, so that it says so now.
bool CheckServerSide(const QSslConfiguration& configuration, QString* error)
{
    if (!QSslSocket::supportsSsl())
        return ReportError(QStringLiteral("TLS不可用：") + QSslSocket::sslLibraryVersionString(),
                           error);
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return ReportError(QStringLiteral("无法检查TLS文件：无法建立套接字对"), error);
    QString problem;
    {
        QSslSocket socket;
        socket.setSslConfiguration(configuration);
        QObject::connect(&socket, &QAbstractSocket::errorOccurred, [&socket, &problem] {
            if (problem.isEmpty())
                problem = socket.errorString();
        });
        if (socket.setSocketDescriptor(ends[0]))
            socket.startServerEncryption();
        else
            ::close(ends[0]);
        socket.abort();
    }
    ::close(ends[1]);
    if (!problem.isEmpty())
        return ReportError(QStringLiteral("TLS证书和私钥无法使用：") + problem, error);
    return true;
}

// TLS 1.3, and of TLS 1.2 only what keeps past sessions secret when the key
// leaks and authenticates what it encrypts: ECDHE key exchange with an AEAD
// cipher. Static-RSA and CBC suites are left out.
QList<QSslCipher> ForwardSecretAeadCiphers()
{
    QList<QSslCipher> chosen;
    for (const QSslCipher& cipher : QSslConfiguration::supportedCiphers()) {
        const QString name = cipher.name();
        const bool tls13 = name.startsWith(QLatin1String("TLS_"));
        const bool aead = name.contains(QLatin1String("GCM")) ||
                          name.contains(QLatin1String("CHACHA20")) ||
                          name.contains(QLatin1String("CCM"));
        if (tls13 || (name.startsWith(QLatin1String("ECDHE-")) && aead))
            chosen << cipher;
    }
    return chosen;
}

} // namespace

bool ReadTlsConfiguration(const TlsFiles& files, QSslConfiguration& configuration, QString* error)
{
    QList<QSslCertificate> chain, authorities;
    QSslKey key;
    if (!ReadCertificates(files.certificate, chain, error) || !ReadKey(files.key, key, error) ||
        (!files.authority.isEmpty() && !ReadCertificates(files.authority, authorities, error)))
        return false;
    configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setCiphers(ForwardSecretAeadCiphers());
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    if (!authorities.isEmpty()) {
        configuration.setCaCertificates(authorities);
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    } else {
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    }
    return CheckServerSide(configuration, error);
}

} // namespace kelvaro
