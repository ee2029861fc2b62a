// `kelvaro serve` as an administrator starts it: the words it refuses, and
// a server that listens with the hospital's certificate, answers over TLS
// only as TLS 1.2 with AEAD ciphers or 1.3 allow, and stops on SIGTERM.
#include "support/ShellFixture.h"

#include <QRegularExpression>
#include <csignal>

namespace kelvaro
{
namespace
{

using test::Outcome;

// SetUp makes the home and a self-signed P-256 certificate for localhost in the shell's directory.
// The key is written unencrypted ("-nodes"), so the server can load it without a passphrase.
class ServeCommandTest : public test::ShellTest
{
protected:
    void SetUp() override
    {
        InitHome();
        QProcess openssl;
        openssl.setWorkingDirectory(shell.path());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), QStringLiteral("bedside.key"),
                       QStringLiteral("-out"), QStringLiteral("bedside.crt"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost")});
        // Waits up to 60 seconds; a failed openssl run stops the test before any serve command
        // runs.
        ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
    }

    QStringList Serve(const QStringList& words) const
    {
        return QStringList{QStringLiteral("--home"), QStringLiteral("h"), QStringLiteral("serve")} +
               words;
    }

    // Whether a TLS client offering only `offer` gets through the handshake.
    bool Handshake(const QString& port, const QStringList& offer)
    {
        // openssl s_client prints ", Cipher is" followed by the cipher after a completed
        // handshake, or "(NONE)" when none was agreed. Closing its input lets it end once the
        // handshake is done.
        QProcess client;
        client.start(QStringLiteral("openssl"),
                     QStringList{QStringLiteral("s_client"), QStringLiteral("-connect"),
                                 QStringLiteral("127.0.0.1:") + port} +
                         offer);
        client.closeWriteChannel();
        client.waitForFinished(30000);
        const QByteArray said = client.readAllStandardOutput();
        return said.contains(", Cipher is ") && !said.contains("Cipher is (NONE)");
    }
};

TEST_F(ServeCommandTest, WordsThatCannotServeAreRefused)
{
    const QStringList cert{QStringLiteral("--tls-cert"), QStringLiteral("bedside.crt"),
                           QStringLiteral("--tls-key"), QStringLiteral("bedside.key")};
    // Each case must exit nonzero, and its stderr must contain the word that explains it. The
    // cases are: no certificate, plain HTTP bound to every interface, a key file that is really
    // the certificate, no port, and a network prefix of 99 bits.
    struct Case {
        const char* what;
        QStringList words;
        const char* says;
    } cases[] = {
        {"no certificate", {QStringLiteral("--port"), QStringLiteral("0")}, "--tls-cert"},
        {"plain HTTP on the network",
         {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--plain"),
          QStringLiteral("--bind"), QStringLiteral("0.0.0.0")},
         "--plain"},
        {"a key of another certificate",
         {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--tls-cert"),
          QStringLiteral("bedside.crt"), QStringLiteral("--tls-key"),
          QStringLiteral("bedside.crt")},
         "serve"},
        {"no port", cert, "--port"},
        {"a wrong network",
         cert + QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                            QStringLiteral("--allow"), QStringLiteral("10.0.0.0/99")},
         "10.0.0.0/99"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Type(Serve(c.words));
        EXPECT_NE(outcome.exitCode, 0) << c.what << "\n" << outcome;
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.says))) << c.what << "\n" << outcome;
    }
}

TEST_F(ServeCommandTest, ServesOnlyStrongTlsAndStopsOnSigterm)
{
    QProcess server;
    // "--port 0" lets the system choose a free port, which the server then prints.
    Start(server, Serve({QStringLiteral("--port"), QStringLiteral("0"),
                         QStringLiteral("--tls-cert"), QStringLiteral("bedside.crt"),
                         QStringLiteral("--tls-key"), QStringLiteral("bedside.key")}));
    QByteArray out;
    // Reads until the first whole line, which carries the address, waiting up to 30 seconds for
    // each chunk.
    while (!out.contains('\n') && server.waitForReadyRead(30000))
        out += server.readAllStandardOutput();
    // Captures the port the server actually bound, since 0 was asked for.
    const QRegularExpressionMatch listening =
        QRegularExpression(QStringLiteral("正在监听 https://127\\.0\\.0\\.1:(\\d+)"))
            .match(QString::fromUtf8(out));
    ASSERT_TRUE(listening.hasMatch()) << out.toStdString();
    const QString port = listening.captured(1);
    // TLS 1.3 and a TLS 1.2 GCM suite must get through. The TLS 1.2 CBC suite and TLS 1.1 must
    // not.
    EXPECT_TRUE(Handshake(port, {QStringLiteral("-tls1_3")}));
    EXPECT_TRUE(Handshake(port, {QStringLiteral("-tls1_2"), QStringLiteral("-cipher"),
                                 QStringLiteral("ECDHE-ECDSA-AES128-GCM-SHA256")}));
    EXPECT_FALSE(Handshake(port, {QStringLiteral("-tls1_2"), QStringLiteral("-cipher"),
                                  QStringLiteral("ECDHE-ECDSA-AES128-SHA")}));
    EXPECT_FALSE(Handshake(port, {QStringLiteral("-tls1_1")}));
    ::kill(pid_t(server.processId()), SIGTERM);
    const Outcome stopped = test::Finished(server);
    EXPECT_EQ(stopped.exitCode, 0) << stopped;
    EXPECT_TRUE(stopped.err.contains(QStringLiteral("stopped"))) << stopped;
}

} // namespace
} // namespace kelvaro
