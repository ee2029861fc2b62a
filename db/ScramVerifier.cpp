#include "db/ScramVerifier.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <array>

namespace kelvaro
{

namespace
{

constexpr int Iterations = 4096; // PostgreSQL's own
constexpr int SaltBytes = 16;

QByteArray Hmac(const QByteArray& key, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// PBKDF2 with HMAC-SHA-256, one block: as long as the hash itself.
QByteArray SaltedPassword(const QByteArray& password, const QByteArray& salt)
{
    QByteArray u = Hmac(password, salt + QByteArray("\0\0\0\1", 4));
    QByteArray result = u;
    for (int i = 1; i < Iterations; ++i) {
        u = Hmac(password, u);
        for (qsizetype b = 0; b < result.size(); ++b)
            result[b] = char(result.at(b) ^ u.at(b));
    }
    return result;
}

QByteArray RandomSalt()
{
    std::array<quint32, SaltBytes / 4> bits;
    QRandomGenerator::system()->fillRange(bits.data(), bits.size());
    return QByteArray(reinterpret_cast<const char*>(bits.data()), sizeof bits);
}

} // namespace

QString ScramVerifier(const QString& password)
{
    // The clients normalise a password (SASLprep) before they prove it; NFKC
    // is that for every password a person types.
    const QByteArray typed = password.normalized(QString::NormalizationForm_KC).toUtf8();
    const QByteArray salt = RandomSalt();
    const QByteArray salted = SaltedPassword(typed, salt);
    const QByteArray storedKey =
        QCryptographicHash::hash(Hmac(salted, "Client Key"), QCryptographicHash::Sha256);
    const QByteArray serverKey = Hmac(salted, "Server Key");
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(Iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

} // namespace kelvaro
