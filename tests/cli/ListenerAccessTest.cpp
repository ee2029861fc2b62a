#include "interop/TestAdt.h"
#include "support/InteropTools.h"
#include "support/MllpClient.h"

#include "interop/MllpFramer.h"

#include <memory>
#include <vector>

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
        // The server certificate's common name is the address the clients connect to.
        Signed("server", "127.0.0.1");
        Signed("engine", "interface engine");
        OpenSsl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                 "-nodes", "-keyout", "stranger.key", "-out", "stranger.pem", "-days", "2", "-subj",
                 "/CN=stranger"});
    }

    // Runs in the shell directory, so keys and certificates land where later commands name them by
    // bare file name. A failure ends this helper with its command line in the message.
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
        // Both signed certificates get the same fixed serial.
        OpenSsl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                 "-set_serial", "7", "-days", "2", "-out", name + ".pem"});
    }

    static QByteArray Admission(const QString& control)
    {
        test::TestAdt adt;
        adt.control = control;
        adt.serial = control;
        // Using the control ID as the number gives each message a patient of its own.
        return MllpFramed(adt.Bytes());
    }

    // `openssl s_client` sends an admission over TLS, with the client
    // certificate `name` unless empty (and `options` of its own); what came back.
    QByteArray SentOverTls(const QString& control, const QString& name = {},
                           const QStringList& options = {})
    {
        QProcess client;
        StartTlsClient(client, name, options);
        client.write(Admission(control));
        // Closing stdin ends the input. Answer waits for the frame end, and s_client is killed
        // because it may stay open. Output read after the kill is appended, so nothing the
        // listener sent is lost.
        client.closeWriteChannel();
        const QByteArray answer = Answer(client);
        client.kill();
        client.waitForFinished();
        return answer + client.readAllStandardOutput();
    }

    // An `openssl s_client` connection, left open.
    void StartTlsClient(QProcess& client, const QString& name, const QStringList& options = {})
    {
        client.setWorkingDirectory(shell.path());
        QStringList args =
            QStringList{"s_client", "-connect", "127.0.0.1:" + listener.port, "-quiet"} + options;
        if (!name.isEmpty())
            args << "-cert" << name + ".pem"
                 << "-key" << name + ".key";
        client.start(QStringLiteral("openssl"), args);
    }

    // The next answer on an open s_client connection, or what came before it ended.
    static QByteArray Answer(QProcess& client)
    {
        QByteArray answer;
        // Reads until an MLLP frame end (0x1c, then carriage return) arrives, or until 30 seconds
        // pass with no data, which also covers a connection that ended.
        while (!answer.contains("\x1c\r") && client.waitForReadyRead(30000))
            answer += client.readAllStandardOutput();
        return answer;
    }

    // A plain TCP client from `from` sends an admission: the answer, or
    // what came before the listener closed the connection.
    QByteArray SentPlainly(const QString& control, const QString& from = "127.0.0.1")
    {
        MllpClient client;
        // A text that contains no MSA and is not empty, so neither kind of check passes by
        // accident.
        if (!client.Connect(listener.port, from))
            return "cannot connect";
        client.Send(Admission(control));
        const QByteArray answer = client.Answers();
        if (!answer.isEmpty())
            return answer;
        // With no answer, returns what arrived before the listener closed (empty when it was
        // refused outright). Returns "not closed" when the connection is still open, so a test
        // expecting emptiness fails.
        return client.Closed() ? client.received : QByteArray("not closed");
    }

    static QByteArray Accepted(const char* control)
    {
        // The carriage return ending the MSH segment and the trailing separator keep "T1" from
        // also matching "T10" or text elsewhere.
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
    // stdout starts with the bound address.
    EXPECT_TRUE(listener.Stop().out.startsWith(QStringLiteral("正在监听 0.0.0.0:")));
}

// Clients that connect and never finish a handshake take no place of one
// that did: neither the connection already served nor a new one is turned away.
TEST_F(ListenerAccessTest, UnfinishedHandshakesTakeNoPlaceOfAuthenticatedClients)
{
    ASSERT_TRUE(listener.Start("h",
                               {"--tls-cert", "server.pem", "--tls-key", "server.key", "--tls-ca",
                                "ca.pem", "--max-connections", "2"},
                               shell.path()));
    QProcess engine;
    StartTlsClient(engine, QStringLiteral("engine"));
    engine.write(Admission(QStringLiteral("K1")));
    ASSERT_TRUE(Answer(engine).contains(Accepted("K1")));
    // Forty plain sockets that never start a handshake, far more than the limit of two
    // connections.
    std::vector<std::unique_ptr<MllpClient>> silent;
    for (int i = 0; i < 40; ++i) {
        silent.push_back(std::make_unique<MllpClient>());
        ASSERT_TRUE(silent.back()->Connect(listener.port));
    }
    // A new TLS client and the engine's open connection must both still be answered.
    EXPECT_TRUE(SentOverTls("K2", "engine").contains(Accepted("K2")));
    engine.write(Admission(QStringLiteral("K3")));
    EXPECT_TRUE(Answer(engine).contains(Accepted("K3")));
    engine.kill();
    engine.waitForFinished();
}

// TLS 1.3, and of TLS 1.2 only suites with ECDHE and an AEAD cipher.
TEST_F(ListenerAccessTest, OnlyForwardSecretAeadSuitesAreOffered)
{
    ASSERT_TRUE(
        listener.Start("h", {"--tls-cert", "server.pem", "--tls-key", "server.key"}, shell.path()));
    // Refused suites are TLS 1.2 CBC suites without AEAD; accepted ones are TLS 1.3 or ECDHE with
    // GCM or ChaCha20-Poly1305.
    const struct {
        QStringList options;
        bool answered;
    } cases[] = {
        {{"-tls1_3"}, true},
        {{"-tls1_2", "-cipher", "ECDHE-ECDSA-AES128-GCM-SHA256"}, true},
        {{"-tls1_2", "-cipher", "ECDHE-ECDSA-CHACHA20-POLY1305"}, true},
        {{"-tls1_2", "-cipher", "ECDHE-ECDSA-AES128-SHA"}, false},
        {{"-tls1_2", "-cipher", "ECDHE-ECDSA-AES256-SHA384"}, false},
    };
    // Gives each case its own control ID, S1 to S5.
    int control = 0;
    for (const auto& c : cases) {
        const QString id = QStringLiteral("S%1").arg(++control);
        const QByteArray answer = SentOverTls(id, {}, c.options);
        EXPECT_EQ(answer.contains("MSA|AA|" + id.toUtf8() + '|'), c.answered)
            << c.options.join(u' ').toStdString() << "\n"
            << answer.data();
    }
}

// A client refused again and again costs one audit row a minute, with the count.
TEST_F(ListenerAccessTest, RefusalsOfOneAddressAreAuditedOnceAMinuteWithTheirCount)
{
    ASSERT_TRUE(listener.Start("h", {"--allow", "127.0.0.2"}, shell.path()));
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(SentPlainly(QStringLiteral("R%1").arg(i), "127.0.0.3").isEmpty());
    EXPECT_TRUE(SentPlainly("A1", "127.0.0.2").contains(Accepted("A1")));
    listener.Stop();
    const Outcome audit = Type({"--home", "h", "audit", "--user", "ADT"});
    ASSERT_EQ(audit.exitCode, 0) << audit;
    // A single refusal row, carrying the count of 30.
    EXPECT_EQ(audit.out.count(QStringLiteral(",拒绝连接,")), 1) << audit;
    EXPECT_TRUE(
        audit.out.contains(QStringLiteral("127.0.0.3：不在 --allow 允许的地址中（1分钟内 30 次）")))
        << audit;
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
    // Refusals are audited with an empty third field, while an applied message names its control
    // ID, event and answer, then its source address.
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
    // An existing but empty file, for the authority case.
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
    // Cases cover a missing certificate file, a key of another certificate, a certificate given as
    // key, an empty authority, and TLS options without both a certificate and a key. Each must
    // exit 1 and print nothing to stdout, so the listener never reported listening.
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
