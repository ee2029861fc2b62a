#include "db/Engines.h"
#include "db/PrivateServer.h"
#include "support/InteropTools.h"

#include "db/Admissions.h"

#include <QJsonObject>

namespace kelvaro
{
namespace
{

using test::Outcome;

// The links to the database server as a shell user meets them: an
// installation made by init-db on a server over SSL, and the ADT listener
// of an installation on a primary and its standby.
class ServerLinkTest : public test::ShellTest
{
protected:
    QStringList ServerOptions(const ConnectionSettings& server) const
    {
        return {QStringLiteral("--kind"),     QStringLiteral("PostgreSQL"),
                QStringLiteral("--server"),   server.ServerName,
                QStringLiteral("--user"),     server.DBUser,
                QStringLiteral("--password"), server.DBPassword,
                QStringLiteral("--database"), server.DBName};
    }

    // What the installation's AppConfig.xml says, with `from` put as `to`.
    void EditConfig(const QString& from, const QString& to)
    {
        QFile config(Path(QStringLiteral("h/AppConfig.xml")));
        ASSERT_TRUE(config.open(QIODevice::ReadWrite));
        QByteArray text = config.readAll();
        ASSERT_TRUE(text.contains(from.toUtf8())) << text.toStdString();
        text.replace(from.toUtf8(), to.toUtf8());
        config.seek(0);
        config.resize(0);
        config.write(text);
    }
};

// The CA file is named relative to where the command is typed; a wrong CA
// afterwards stops every command with the certificate's reason.
TEST_F(ServerLinkTest, InitDbTakesTheSslSettingsAndCommandsConnectWithThem)
{
    ConnectionSettings tls;
    if (!test::TestTlsServerSettings(tls))
        GTEST_SKIP() << "no PostgreSQL server with SSL";
    test::FreshDatabase fresh;
    KELVARO_FRESH_DATABASE_OR_SKIP(fresh, Engine::PostgreSQL,
                                   test::FreshDatabase::Contents::Nothing);
    tls.DBName = fresh.settings().DBName;
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KELVARO_TEST_PG_CA"), Path("ca.crt")));

    InitHome(ServerOptions(tls) +
             QStringList{QStringLiteral("--ssl-mode"), QStringLiteral("verify-full"),
                         QStringLiteral("--ssl-ca"), QStringLiteral("ca.crt")});
    const QStringList exportX1 = {QStringLiteral("--home"), QStringLiteral("h"),
                                  QStringLiteral("export"), QStringLiteral("--serial"),
                                  QStringLiteral("X1"),     QStringLiteral("--out"),
                                  QStringLiteral("x.QDB")};
    const Outcome connected = Type(exportX1);
    EXPECT_EQ(connected.exitCode, 1) << connected;
    EXPECT_TRUE(connected.err.contains(QStringLiteral("没有住院号为 X1 的病人"))) << connected;

    EditConfig(QStringLiteral("SSLRootCert=\"") + Path("ca.crt"),
               QStringLiteral("SSLRootCert=\"") + qEnvironmentVariable("KELVARO_TEST_PG_OTHER_CA"));
    const Outcome refused = Type(exportX1);
    EXPECT_EQ(refused.exitCode, 1) << refused;
    EXPECT_TRUE(refused.err.contains(QStringLiteral("连接数据库失败")) &&
                refused.err.contains(QStringLiteral("certificate verify failed")))
        << refused;
}

// The primary stops and its standby is promoted while the listener waits:
// a message meets at most one failure, which says why, and is applied when
// sent again; every message answered AA is on the new primary.
TEST_F(ServerLinkTest, AdtListenCarriesOnAgainstThePromotedStandby)
{
    ConnectionSettings shared;
    if (!test::TestServerSettings(shared))
        GTEST_SKIP() << "no PostgreSQL server";
    test::PrivateServer pair;
    QString reason;
    ASSERT_TRUE(pair.Start(test::PrivateServer::Kind::Pair, &reason)) << reason.toStdString();
    InitHome(ServerOptions(pair.settings()));
    test::AdtListener listener;
    ASSERT_TRUE(listener.Start(Path(QStringLiteral("h"))));
    const QDateTime admitted = QDateTime::currentDateTime().addDays(-1);
    const auto send = [&](const char* control, const char* serial) {
        const Outcome sent = test::RunNode(
            QStringLiteral("send-adt.js"),
            {listener.port, test::WriteMessageList(
                                Path(QStringLiteral("m.json")),
                                {test::Admit(control, serial, "钱", "七", "内科", "1", admitted)})},
            shell.path());
        EXPECT_EQ(sent.exitCode, 0) << sent;
        return sent.out;
    };
    const QString first = send("F1", "H801");
    EXPECT_TRUE(first.startsWith(QStringLiteral("AA\tF1"))) << first.toStdString();
    ASSERT_TRUE(pair.Failover(&reason)) << reason.toStdString();

    int failures = 0;
    QString answer = send("F2", "H802");
    for (; !answer.startsWith(QStringLiteral("AA")) && failures < 2; answer = send("F2", "H802")) {
        ++failures;
        EXPECT_TRUE(answer.contains(QStringLiteral("连接已断开")) &&
                    answer.contains(QStringLiteral("另一台服务器")))
            << answer.toStdString();
    }
    EXPECT_LE(failures, 1);
    const QString last = send("F3", "H803");
    EXPECT_TRUE(last.startsWith(QStringLiteral("AA\tF3"))) << last.toStdString();
    const Outcome stopped = listener.Stop();
    EXPECT_EQ(stopped.exitCode, 0) << stopped;

    Database promoted;
    ASSERT_TRUE(promoted.Open(pair.settings(), &reason)) << reason.toStdString();
    for (const char* serial : {"H801", "H802", "H803"}) {
        std::vector<Admission> found;
        ASSERT_TRUE(FindAdmissionsBySerial(promoted, QString::fromLatin1(serial), found));
        EXPECT_EQ(found.size(), 1u) << serial;
    }
}

} // namespace
} // namespace kelvaro
