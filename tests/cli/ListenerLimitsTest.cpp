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

// The listener against clients that hold it without using it: whatever they
// do, it stays bounded and a well-behaved client is answered.
class ListenerLimitsTest : public test::ShellTest
{
protected:
    void SetUp() override { InitHome(); }

    static QByteArray Admission(const QString& control)
    {
        test::TestAdt adt;
        adt.control = control;
        adt.serial = control;
        return MllpFramed(adt.Bytes());
    }

    // The client's admission is answered AA.
    static void Admitted(MllpClient& client, const QString& control)
    {
        client.Send(Admission(control));
        const QByteArray answer = client.Answers();
        EXPECT_TRUE(answer.contains("\rMSA|AA|" + control.toUtf8() + '|')) << answer.data();
    }

    AdtListener listener;
};

TEST_F(ListenerLimitsTest, ANewClientTakesThePlaceOfTheConnectionQuietLongest)
{
    ASSERT_TRUE(listener.Start("h", {"--max-connections", "2"}, shell.path()));
    MllpClient quiet, later, newcomer;
    ASSERT_TRUE(quiet.Connect(listener.port));
    ASSERT_TRUE(later.Connect(listener.port));
    ASSERT_TRUE(newcomer.Connect(listener.port));
    Admitted(newcomer, QStringLiteral("N1"));
    EXPECT_TRUE(quiet.Closed());
    EXPECT_TRUE(quiet.received.isEmpty());
    Admitted(later, QStringLiteral("L1"));
    EXPECT_TRUE(listener.WaitForLog(QStringLiteral("L1 AA"))
                    .contains(QStringLiteral("为新客户端腾出位置而关闭")));
}

TEST_F(ListenerLimitsTest, AConnectionIdleTooLongIsClosed)
{
    ASSERT_TRUE(listener.Start("h", {"--idle-timeout", "1"}, shell.path()));
    MllpClient idle, busy;
    ASSERT_TRUE(idle.Connect(listener.port));
    ASSERT_TRUE(busy.Connect(listener.port));
    Admitted(busy, QStringLiteral("B1"));
    EXPECT_TRUE(idle.Closed());
    EXPECT_TRUE(listener.WaitForLog(QStringLiteral("已关闭：空闲 1 秒"))
                    .contains(QStringLiteral("已关闭：空闲 1 秒")));
}

// A client sends empty frames without reading the answers: the listener
// stops reading while they are not taken, goes on once they are, and logs
// the fault once with its count.
TEST_F(ListenerLimitsTest, AClientThatTakesNoAnswersIsNotReadUntilItDoes)
{
    ASSERT_TRUE(listener.Start("h", {}, shell.path()));
    constexpr int Frames = 200000;
    MllpClient flood;
    ASSERT_TRUE(flood.Connect(listener.port));
    flood.Send(MllpFramed({}).repeated(Frames));
    EXPECT_TRUE(listener.WaitForLog(QStringLiteral("客户端未取走应答"))
                    .contains(QStringLiteral("读取暂停，直到它取走")));

    qsizetype answered = 0;
    while (answered < Frames && flood.socket.waitForReadyRead(30000))
        answered += flood.socket.readAll().count("\x1c\r");
    EXPECT_EQ(answered, Frames);
    flood.socket.disconnectFromHost();
    const QString log = listener.WaitForLog(QStringLiteral("次）"));
    EXPECT_EQ(log.count(QStringLiteral(" AR ")), 2) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("（同样的消息又有 %1 次）").arg(Frames - 1)))
        << log.toStdString();
}

// A client sending one message again and again without reading: every
// repeat is answered, but the audit keeps the message and one row a minute
// with the count of its repeats, and another client is served meanwhile.
TEST_F(ListenerLimitsTest, RepeatsOfAMessageAreAuditedOnceAMinuteWithTheirCount)
{
    ASSERT_TRUE(listener.Start("h", {}, shell.path()));
    constexpr int Copies = 300;
    MllpClient repeater, other;
    ASSERT_TRUE(repeater.Connect(listener.port));
    repeater.Send(Admission(QStringLiteral("D1")).repeated(Copies));
    ASSERT_TRUE(other.Connect(listener.port));
    Admitted(other, QStringLiteral("O1"));
    EXPECT_EQ(repeater.Answers(Copies).count("\rMSA|AA|D1|"), Copies);
    listener.Stop();
    const Outcome audit = Type({"--home", "h", "audit", "--user", "ADT"});
    ASSERT_EQ(audit.exitCode, 0) << audit;
    EXPECT_EQ(audit.out.count(QStringLiteral(",ADT消息,D1,")) +
                  audit.out.count(QStringLiteral("重复消息")),
              2)
        << audit;
    EXPECT_TRUE(audit.out.contains(QStringLiteral("（1分钟内 %1 次）").arg(Copies - 1))) << audit;
}

} // namespace
} // namespace kelvaro
