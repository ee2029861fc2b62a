#include "interop/MllpFramer.h"

#include <gtest/gtest.h>

namespace kelvaro
{
namespace
{

QList<QByteArray> Messages(const QList<MllpFrame>& frames)
{
    QList<QByteArray> messages;
    for (const MllpFrame& frame : frames) {
        EXPECT_FALSE(frame.oversized);
        messages << frame.bytes;
    }
    return messages;
}

TEST(MllpFramer, FramesComeWholeHoweverTheBytesArrive)
{
    const QByteArray stream = "noise" + MllpFramed("MSH|one\rPID|1") + "\r\n" +
                              MllpFramed("MSH|two\x1c"
                                         "x");
    for (qsizetype piece : {qsizetype(1), qsizetype(3), stream.size()}) {
        MllpFramer framer(1024);
        QList<MllpFrame> frames;
        for (qsizetype at = 0; at < stream.size(); at += piece)
            frames += framer.Feed(stream.mid(at, piece));
        EXPECT_EQ(Messages(frames), QList<QByteArray>({"MSH|one\rPID|1", QByteArray("MSH|two\x1c"
                                                                                    "x")}))
            << piece;
        EXPECT_FALSE(framer.InFrame());
    }
}

TEST(MllpFramer, AStartBlockBeginsTheFrameAgain)
{
    MllpFramer framer(1024);
    EXPECT_TRUE(framer.Feed("\x0bMSH|half").isEmpty());
    EXPECT_TRUE(framer.InFrame());
    EXPECT_EQ(Messages(framer.Feed(MllpFramed("MSH|whole"))), QList<QByteArray>({"MSH|whole"}));
}

TEST(MllpFramer, AnOversizedFrameKeepsOnlyItsStart)
{
    MllpFramer framer(10);
    const QList<MllpFrame> frames =
        framer.Feed(MllpFramed("MSH|0123456789abc") + MllpFramed("MSH|01234"));
    ASSERT_EQ(frames.size(), 2);
    EXPECT_TRUE(frames[0].oversized);
    EXPECT_EQ(frames[0].bytes, QByteArray("MSH|012345"));
    EXPECT_FALSE(frames[1].oversized);
    EXPECT_EQ(frames[1].bytes, QByteArray("MSH|01234"));
}

} // namespace
} // namespace kelvaro
