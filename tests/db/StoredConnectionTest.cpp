#include "db/StoredConnection.h"
#include "db/NewAppConfig.h"
#include "support/FileModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvaro
{
namespace
{

// The connection a workstation keeps in AppConfig.xml, which holds the server
// password in a form the program reads back: the file stays its owner's
// alone, and a certificate can stand in for the password.
TEST(StoredConnection, KeepsTheClientCertificateInAFileOfItsOwnersAlone)
{
    const test::UsualUmask umask;
    QTemporaryDir home;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(home.path());
    ASSERT_TRUE(CreateAppConfig(QStringLiteral("PostgreSQL"), QString()));
    // As an older version left it.
    QFile(QStringLiteral("AppConfig.xml"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    ConnectionSettings saved;
    saved.engine = Engine::PostgreSQL;
    saved.ServerName = QStringLiteral("db1");
    saved.DBUser = QStringLiteral("ward3");
    saved.DBName = QStringLiteral("kelvaro");
    saved.sslMode = QStringLiteral("verify-full");
    saved.sslCaFile = QStringLiteral("/etc/kelvaro/ca.crt");
    saved.sslCertFile = QStringLiteral("/etc/kelvaro/ward3.crt");
    saved.sslKeyFile = QStringLiteral("/etc/kelvaro/ward3.key");
    ASSERT_TRUE(SaveStoredConnection(saved));
    ConnectionSettings loaded;
    LoadStoredConnection(loaded);
    const int mode = test::Mode(home.filePath(QStringLiteral("AppConfig.xml")));
    QDir::setCurrent(previous);
    EXPECT_EQ(loaded.DBUser, saved.DBUser);
    EXPECT_TRUE(loaded.DBPassword.isEmpty());
    EXPECT_EQ(loaded.sslCertFile, saved.sslCertFile);
    EXPECT_EQ(loaded.sslKeyFile, saved.sslKeyFile);
    EXPECT_EQ(mode, 0600);
}

} // namespace
} // namespace kelvaro
