#include "interop/TestAdt.h"
#include "support/InteropTools.h"
#include "support/MllpClient.h"

#include "interop/MllpFramer.h"

namespace kelvaro
{
namespace
{

using test::AdtListener;
using test::MllpClient;
using test::Outcome;

// Who may reach the listener: TLS with certificates made by the openssl
// command for each test, client certificates, and the address allow-list.
class ListenerAccessTest : public test::ShellTest
{
protected:
    void SetUp() override
    {
        InitHome();
        // An authority, the listener's certificate and a client's signed by
        // it, and a stranger's that signs itself.
        OpenSsl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                 "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                 "/CN=Kelvaro test CA"});
        Signed("server", "127.0.0.1");
        Signed("engine", "interface engine");
        OpenSsl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                 "-nodes", "-keyout", "stranger.key", "-out", "stranger.pem", "-days", "2", "-subj",
                 "/CN=stranger"});
    }

    void OpenSsl(const QStringList& args)
    {
        QProcess openssl;
        openssl.setWorkingDirectory(shell.path());
        openssl.start(QStringLiteral("openssl"), args);
        const Outcome done = test::Finished(openssl);
        ASSERT_EQ(done.exitCode, 0) << args.join(u' ').toStdString() << "\n" << done;
    }

    void Signed(const QString& name, const QString& commonName)
    {
        OpenSsl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                 "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + commonName});
        OpenSsl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                 "-set_serial", "7", "-days", "2", "-out", name + ".pem"});
    }

    static QByteArray Admission(const QString& control)
    {
        test::TestAdt adt;
        adt.control = control;
        adt.serial = control;
        return MllpFramed(adt.Bytes());
    }

    // `openssl s_client` sends an admission over TLS, with the client
    // certificate `name` unless empty; what came back.
    QByteArray SentOverTls(const QString& control, const QString& name = {})
    {
        QProcess client;
        client.setWorkingDirectory(shell.path());
        QStringList args = {"s_client", "-connect", "127.0.0.1:" + listener.port, "-quiet"};
        if (!name.isEmpty())
            args << "-cert" << name + ".pem"
                 << "-key" << name + ".key";
        client.start(QStringLiteral("openssl"), args);
        client.write(Admission(control));
        client.closeWriteChannel();
        QByteArray answer;
        while (!answer.contains("\x1c\r") && client.waitForReadyRead(30000))
            answer += client.readAllStandardOutput();
        client.kill();
        client.waitForFinished();
        return answer + client.readAllStandardOutput();
    }

    // A plain TCP client from `from` sends an admission: the answer, or
    // what came before the listener closed the connection.
    QByteArray SentPlainly(const QString& control, const QString& from = "127.0.0.1")
    {
        MllpClient client;
        if (!client.Connect(listener.port, from))
            return "cannot connect";
        client.Send(Admission(control));
        const QByteArray answer = client.Answers();
        if (!answer.isEmpty())
            return answer;
        return client.Closed() ? client.received : QByteArray("not closed");
    }

    static QByteArray Accepted(const char* control)
    {
        return QByteArray("\rMSA|AA|") + control + '|';
    }

    AdtListener listener;
};

TEST_F(ListenerAccessTest, OverTlsMessagesAreAnsweredAndPlainOnesAreNot)
{
    ASSERT_TRUE(listener.Start(
        "h", {"--tls-cert", "server.pem", "--tls-key", "server.key", "--bind", "0.0.0.0"},
        shell.path()));
    EXPECT_TRUE(SentOverTls("T1").contains(Accepted("T1")));
    EXPECT_FALSE(SentPlainly("P1").contains("MSA|"));
    const QString log = listener.WaitForLog(QStringLiteral("拒绝 127.0.0.1：TLS: "));
    EXPECT_TRUE(log.contains(QStringLiteral("拒绝 127.0.0.1：TLS: "))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("warning"))) << log.toStdString();
    EXPECT_TRUE(listener.Stop().out.startsWith(QStringLiteral("正在监听 0.0.0.0:")));
}

TEST_F(ListenerAccessTest, WithAnAuthorityOnlyClientsItSignedAreAnswered)
{
    ASSERT_TRUE(listener.Start(
        "h", {"--tls-cert", "server.pem", "--tls-key", "server.key", "--tls-ca", "ca.pem"},
        shell.path()));
    struct Case {
        const char* control;
        const char* certificate;
        bool answered;
    } cases[] = {{"C1", "engine", true}, {"C2", "", false}, {"C3", "stranger", false}};
    for (const Case& c : cases) {
        const QByteArray answer = SentOverTls(c.control, c.certificate);
        EXPECT_EQ(answer.contains(Accepted(c.control)), c.answered) << c.control << answer.data();
        EXPECT_EQ(answer.contains("MSA|"), c.answered) << c.control << answer.data();
    }
    EXPECT_EQ(listener.Stop().err.count(QStringLiteral("拒绝 127.0.0.1：TLS: ")), 2);
}

TEST_F(ListenerAccessTest, OnlyAllowedAddressesAreServed)
{
    ASSERT_TRUE(
        listener.Start("h", {"--allow", "127.0.0.2", "--allow", "127.0.0.8/30"}, shell.path()));
    EXPECT_TRUE(SentPlainly("A1", "127.0.0.2").contains(Accepted("A1")));
    EXPECT_TRUE(SentPlainly("A2", "127.0.0.9").contains(Accepted("A2")));
    EXPECT_TRUE(SentPlainly("A3", "127.0.0.1").isEmpty());
    EXPECT_TRUE(SentPlainly("A4", "127.0.0.12").isEmpty());
    const QString log = listener.Stop().err;
    EXPECT_TRUE(log.contains(QStringLiteral("拒绝 127.0.0.1：不在 --allow 允许的地址中")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("拒绝 127.0.0.12：不在 --allow 允许的地址中")))
        << log.toStdString();
    // The audit names the refused peers and the peers whose messages were applied.
    const Outcome audit = Type({"--home", "h", "audit", "--user", "ADT"});
    ASSERT_EQ(audit.exitCode, 0) << audit;
    for (const char* line : {",拒绝连接,,127.0.0.1：不在 --allow 允许的地址中",
                             ",拒绝连接,,127.0.0.12：不在 --allow 允许的地址中",
                             ",ADT消息,A1,A01 A1 AA ", "；来自 127.0.0.2:"})
        EXPECT_TRUE(audit.out.contains(QString::fromUtf8(line))) << line << "\n" << audit;
}

TEST_F(ListenerAccessTest, WithoutTlsAnOpenAddressIsWarnedAbout)
{
    ASSERT_TRUE(listener.Start("h", {"--bind", "0.0.0.0"}, shell.path()));
    EXPECT_TRUE(listener.Stop().err.contains(QStringLiteral("警告：0.0.0.0 未用TLS向网络开放")));
}

TEST_F(ListenerAccessTest, UnusableTlsFilesStopTheListenerWithTheReason)
{
    QFile(Path("empty.pem")).open(QIODevice::WriteOnly);
    struct Case {
        QStringList options;
        const char* says;
    } cases[] = {
        {{"--tls-cert", "none.pem", "--tls-key", "server.key"}, "none.pem："},
        {{"--tls-cert", "server.pem", "--tls-key", "engine.key"}, "无法使用"},
        {{"--tls-cert", "server.pem", "--tls-key", "server.pem"}, "中没有未加密的PEM私钥"},
        {{"--tls-cert", "server.pem", "--tls-key", "server.key", "--tls-ca", "empty.pem"},
         "empty.pem 中没有PEM证书"},
        {{"--tls-cert", "server.pem"}, "TLS 须同时给出 --tls-cert 和 --tls-key"},
        {{"--tls-ca", "ca.pem"}, "TLS 须同时给出 --tls-cert 和 --tls-key"},
    };
    for (const Case& c : cases) {
        const Outcome outcome =
            Type(QStringList{"--home", "h", "adt-listen", "--port", "0"} + c.options);
        EXPECT_EQ(outcome.exitCode, 1) << outcome;
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.says))) << c.says << "\n" << outcome;
        EXPECT_TRUE(outcome.out.isEmpty()) << outcome;
    }
}

} // namespace
} // namespace kelvaro
