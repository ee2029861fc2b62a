/*
 * Tests the HL7 v2 reader, the file splitter and the acknowledgement writer with messages built by
 * TestAdt or written by hand. Read and Refusal wrap Hl7Message::Read, which fills an Hl7Problem
 * when it fails, so each test states whether it expects the message to be taken or refused and
 * prints the reason when it is wrong. An acknowledgement is built from a header taken from a read
 * message, or from raw bytes when reading failed, plus an answer code, a text and an optional
 * problem.
 */
#include "TestAdt.h"

#include "interop/Hl7Ack.h"
#include "interop/Hl7Message.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace kelvaro
{
namespace
{

using test::TestAdt;

Hl7Message Read(const QByteArray& bytes)
{
    Hl7Message message;
    Hl7Problem problem;
    EXPECT_TRUE(message.Read(bytes, problem)) << problem.reason.toStdString();
    return message;
}

Hl7Problem Refusal(const QByteArray& bytes)
{
    Hl7Message message;
    Hl7Problem problem;
    EXPECT_FALSE(message.Read(bytes, problem)) << bytes.left(80).toStdString();
    return problem;
}

TEST(Hl7Message, ReadsSegmentsWhateverTheLineEnds)
{
    for (const char* end : {"\r", "\n", "\r\n"}) {
        const Hl7Message message = Read(TestAdt().Text(QLatin1String(end)).toUtf8());
        // Value counts fields and components from 1, so MSH 9.2 is the A01 in ADT^A01.
        EXPECT_EQ(message.Value(QStringLiteral("MSH"), 9, 2), QStringLiteral("A01")) << end;
        EXPECT_EQ(message.Value(QStringLiteral("PID"), 5, 2), QStringLiteral("三"));
        EXPECT_EQ(message.Value(QStringLiteral("PV1"), 3, 3), QStringLiteral("12"));
        EXPECT_EQ(message.Value(QStringLiteral("PV1"), 19), QStringLiteral("Z100"));
        // A field past the end of its segment and a segment the message lacks both read as an
        // empty string, rather than failing.
        EXPECT_EQ(message.Value(QStringLiteral("PV1"), 50), QString());
        EXPECT_EQ(message.Value(QStringLiteral("NTE"), 1), QString());
    }
}

TEST(Hl7Message, ResolvesEscapesRepetitionsAndTheNull)
{
    TestAdt adt;
    // After the blanks are trimmed, the F, S, T, R and E escapes become |, ^, &, ~ and a
    // backslash, and the H escape disappears, giving O|B^C&D~E\x.
    adt.family = QStringLiteral(" O\\F\\B\\S\\C\\T\\D\\R\\E\\E\\\\H\\x ");
    // A field read without a component number yields the first component of its first repetition,
    // so Z1~Z2^X reads as Z1.
    adt.serial = QStringLiteral("Z1~Z2^X");
    // Two double quotes, HL7's explicit null, read as empty.
    adt.bed = QStringLiteral("\"\"");
    const Hl7Message message = Read(adt.Bytes());
    EXPECT_EQ(message.Value(QStringLiteral("PID"), 5), QStringLiteral("O|B^C&D~E\\x"));
    EXPECT_EQ(message.Value(QStringLiteral("PID"), 3), QStringLiteral("Z1"));
    EXPECT_EQ(message.Value(QStringLiteral("PV1"), 3, 3), QString());
}

TEST(Hl7Message, TakesOtherDelimitersTheMessageDeclares)
{
    // Here MSH-1 is #, and MSH-2 declares the component $, the repetition %, the escape @ and the
    // subcomponent *; the six separators after HIS lead to MSH-9.
    const Hl7Message message = Read("MSH#$%@*#HIS######ADT$A02#C9\rPID###Z7##Wang$Wu");
    EXPECT_EQ(message.Value(QStringLiteral("MSH"), 9, 2), QStringLiteral("A02"));
    EXPECT_EQ(message.Value(QStringLiteral("PID"), 5, 2), QStringLiteral("Wu"));
}

TEST(Hl7Message, RefusesWrongEncodingCharactersAndSegments)
{
    struct Case {
        const char* bytes;
        const char* location;
    } cases[] = {
        {"MSH|^~\\|HIS", "MSH^1^2"},     {"MSH|^^\\&|HIS", "MSH^1^2"},
        {"MSH|a~\\&|HIS", "MSH^1^2"},    {"MSH|^~\\&&x|HIS", "MSH^1^2"},
        {"MSH^^~\\&^HIS", "MSH^1^2"},    {"MSHA^~\\&AHIS", "MSH^1^2"},
        {"PID|||Z1\rMSH|^~\\&|", "MSH"}, {"", "MSH"},
        {"MSH|^~\\&|HIS\rpid|1", ""},    {"MSH|^~\\&|HIS\rPIDX|1", ""},
    };
    // Bad encoding characters point at MSH-1 and MSH-2 together. A first segment other than MSH,
    // or no bytes at all, points at MSH. A lowercase or four-letter segment name gets an empty
    // location.
    for (const Case& c : cases) {
        const Hl7Problem problem = Refusal(QByteArray(c.bytes));
        EXPECT_EQ(problem.ackCode, QStringLiteral("AR")) << c.bytes;
        EXPECT_EQ(problem.location, QLatin1String(c.location)) << c.bytes;
        EXPECT_FALSE(problem.reason.isEmpty());
    }
}

TEST(Hl7Message, ReadsTheTextInTheCharacterSetOfMsh18)
{
    TestAdt adt;
    adt.family = QStringLiteral("喆");
    // Each of these GB 18030 labels, GBK included, decodes the bytes as GB18030 and marks the
    // message as GB18030.
    for (const char* label : {"GB 18030-2000", "GB18030", "GBK"}) {
        adt.charset = QLatin1String(label);
        QStringEncoder gb18030("GB18030");
        const Hl7Message message = Read(gb18030.encode(adt.Text()));
        EXPECT_TRUE(message.IsGb18030());
        EXPECT_EQ(message.Value(QStringLiteral("PID"), 5), QStringLiteral("喆")) << label;
    }
    // An empty or ASCII label falls back to UTF-8, so the non-ASCII name still reads.
    for (const char* label : {"UNICODE UTF-8", "UTF-8", "", "ASCII"}) {
        adt.charset = QLatin1String(label);
        const Hl7Message message = Read(adt.Bytes());
        EXPECT_FALSE(message.IsGb18030());
        EXPECT_EQ(message.Value(QStringLiteral("PID"), 5), QStringLiteral("喆")) << label;
    }
}

TEST(Hl7Message, RefusesTextItCannotReadAsDeclared)
{
    TestAdt adt;
    adt.family = QStringLiteral("王");
    QStringEncoder gb18030("GB18030");
    adt.charset = QStringLiteral("UNICODE UTF-8");
    const QByteArray gbBytes = gb18030.encode(adt.Text());
    // A message labelled 8859/1 is refused at the same location.
    adt.charset = QStringLiteral("8859/1");
    const QByteArray latin = adt.Bytes();
    // The bytes 0xff and 0xfe never occur in UTF-8, so this message with the default label cannot
    // be decoded.
    const QByteArray neither = TestAdt().Bytes() + "\rNTE|1||\xff\xfe\xff";
    for (const QByteArray& bytes : {gbBytes, latin, neither}) {
        const Hl7Problem problem = Refusal(bytes);
        EXPECT_EQ(problem.ackCode, QStringLiteral("AR"));
        EXPECT_EQ(problem.location, QStringLiteral("MSH^1^18")) << problem.reason.toStdString();
    }
}

TEST(Hl7Message, RefusesAMessageOverOneMebibyte)
{
    const QByteArray head = TestAdt().Bytes() + "\rNTE|1||";
    // The padding makes fits exactly MaxHl7MessageBytes long, so a message at the limit is
    // accepted and one byte more is refused.
    const QByteArray fits = head + QByteArray(MaxHl7MessageBytes - head.size(), 'x');
    Read(fits);
    const Hl7Problem problem = Refusal(fits + 'x');
    EXPECT_EQ(problem.ackCode, QStringLiteral("AR"));
    EXPECT_TRUE(problem.reason.contains(QStringLiteral("1 MiB")));
}

TEST(Hl7Message, FilesSplitIntoMessagesWithoutBatchSegments)
{
    // The FHS, BHS, BTS and FTS segments and the blank lines between messages are dropped. Each
    // message then comes out as the bytes TestAdt makes, whatever line ends the file used.
    const QByteArray file = "FHS|^~\\&\r\nBHS|^~\\&\r\n" + TestAdt().Text("\r\n").toUtf8() +
                            "\r\n\r\n" + TestAdt().Text("\n").toUtf8() + "\nBTS|2\nFTS|1\n";
    const QList<QByteArray> messages = SplitHl7Messages(file);
    ASSERT_EQ(messages.size(), 2);
    for (const QByteArray& message : messages) {
        EXPECT_EQ(message, TestAdt().Bytes());
        EXPECT_EQ(Read(message).Value(QStringLiteral("PID"), 5), QStringLiteral("张"));
    }
    // Text before the first MSH becomes a piece of its own, which Read refuses with location MSH.
    EXPECT_EQ(SplitHl7Messages("PID|||Z1\rMSH|^~\\&|").size(), 2); // the stray part is answered
}

TEST(Hl7Ack, EchoesTheMessageAndEscapesItsOwnTexts)
{
    const Hl7Message message = Read(TestAdt().Bytes());
    // The reason contains | and ^, which the ack must escape in both MSA and ERR.
    const Hl7Problem problem{QStringLiteral("AE"), 101, QStringLiteral("PV1^1^19"),
                             QStringLiteral("缺少|住院号^")};
    const QDateTime at(QDate(2015, 3, 7), QTime(8, 0, 1), Qt::OffsetFromUTC, 8 * 3600);
    const QStringList lines =
        QString::fromUtf8(AckBytes(AckHeaderOf(message),
                                   {QStringLiteral("AE"), problem.reason, problem},
                                   AckForm::Terminal, at))
            .split(u'\n');
    // The terminal form ends each segment with a newline, so the split leaves an empty fourth
    // piece.
    ASSERT_EQ(lines.size(), 4) << lines.join(u'/').toStdString();
    // Splitting on | puts MSH-2 at index 1, so index i holds MSH-(i+1): indexes 2 to 6 are MSH-3
    // to MSH-7, index 8 is MSH-9 and index 17 is MSH-18.
    const QStringList msh = lines[0].split(u'|');
    ASSERT_EQ(msh.size(), 18);
    EXPECT_EQ(msh.mid(2, 5),
              QStringList({QStringLiteral("KELVARO"), QStringLiteral("WARD"), QStringLiteral("HIS"),
                           QStringLiteral("HOSP"), QStringLiteral("20150307080001+0800")}));
    EXPECT_EQ(msh[8], QStringLiteral("ACK^A01^ACK"));
    EXPECT_EQ(msh[17], QStringLiteral("UNICODE UTF-8"));
    EXPECT_EQ(lines[1], QStringLiteral("MSA|AE|C1|缺少\\F\\住院号\\S\\"));
    // ERR puts the location in field 2, the code with its text and table in field 3, the severity
    // E in field 4 and the escaped reason in field 8.
    EXPECT_EQ(lines[2], QStringLiteral("ERR||PV1^1^19|101^Required field missing^HL70357|E||||"
                                       "缺少\\F\\住院号\\S\\"));
    EXPECT_EQ(lines[3], QString());
}

TEST(Hl7Ack, GoesBackOnTheWireInTheMessagesCharacterSet)
{
    TestAdt adt;
    adt.charset = QStringLiteral("GB 18030-2000");
    QStringEncoder gb18030("GB18030");
    const Hl7Message message = Read(gb18030.encode(adt.Text()));
    const QByteArray ack =
        AckBytes(AckHeaderOf(message), {QStringLiteral("AA"), QStringLiteral("登记成功"), {}},
                 AckForm::Wire);
    // The answer text must be GB18030 bytes rather than UTF-8, and the wire form ends each segment
    // with a carriage return.
    const QByteArray text = gb18030.encode(QStringLiteral("|登记成功\r"));
    EXPECT_TRUE(ack.contains(text));
    // MSH-18 repeats the label exactly as the message gave it.
    EXPECT_TRUE(ack.contains("|GB 18030-2000\rMSA|AA|C1|"));
    EXPECT_TRUE(ack.endsWith('\r'));
}

TEST(Hl7Ack, NamesTheMessageItCouldNotRead)
{
    // The header is taken from the raw bytes even though the invalid NTE byte makes the message
    // unreadable; only the first component of MSH-3 is kept.
    const Hl7AckHeader header =
        AckHeaderOfBytes("MSH|^~\\&|HIS^1.2^ISO|HOSP|||20150307||ADT^A01|C77|P|2.5\rNTE|\xff");
    EXPECT_EQ(header.sendingApplication, QStringLiteral("HIS"));
    EXPECT_EQ(header.controlId, QStringLiteral("C77"));
    // Bytes with no MSH give an empty control ID rather than a failure.
    EXPECT_EQ(AckHeaderOfBytes("garbage").controlId, QString());
}

} // namespace
} // namespace kelvaro
