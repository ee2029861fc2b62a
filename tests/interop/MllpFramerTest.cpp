/*
 * Feeds byte streams to MllpFramer in pieces and checks the frames it yields. Next takes bytes
 * from a view until one frame completes, and it keeps any partial frame inside the framer between
 * calls. A frame longer than the limit given at construction keeps only its start and is marked
 * oversized.
 */
#include "interop/MllpFramer.h"

#include <QList>
#include <gtest/gtest.h>

namespace kelvaro
{
namespace
{

// Every frame that `data` completes, in order.
QList<MllpFrame> Feed(MllpFramer& framer, const QByteArray& data)
{
    QList<MllpFrame> frames;
    QByteArrayView rest(data);
    MllpFrame frame;
    // Next shrinks rest as it consumes bytes; the loop stops once no frame is complete, and by
    // then every byte should have been taken into the framer.
    while (framer.Next(rest, frame))
        frames << frame;
    EXPECT_TRUE(rest.isEmpty());
    return frames;
}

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
    // Noise before a start block and the CR LF between frames are skipped, and the 0x1c inside the
    // second message stays part of it because the frame has not ended there.
    const QByteArray stream = "noise" + MllpFramed("MSH|one\rPID|1") + "\r\n" +
                              MllpFramed("MSH|two\x1c"
                                         "x");
    // Pieces of 1 and 3 bytes split the markers across calls, while the whole stream checks a
    // single call.
    for (qsizetype piece : {qsizetype(1), qsizetype(3), stream.size()}) {
        MllpFramer framer(1024);
        QList<MllpFrame> frames;
        for (qsizetype at = 0; at < stream.size(); at += piece)
            frames += Feed(framer, stream.mid(at, piece));
        EXPECT_EQ(Messages(frames), QList<QByteArray>({"MSH|one\rPID|1", QByteArray("MSH|two\x1c"
                                                                                    "x")}))
            << piece;
        EXPECT_FALSE(framer.InFrame());
    }
}

TEST(MllpFramer, AStartBlockBeginsTheFrameAgain)
{
    MllpFramer framer(1024);
    // The second start block drops the half frame before it.
    EXPECT_TRUE(Feed(framer, "\x0bMSH|half").isEmpty());
    EXPECT_TRUE(framer.InFrame());
    EXPECT_EQ(Messages(Feed(framer, MllpFramed("MSH|whole"))), QList<QByteArray>({"MSH|whole"}));
}

// A listener answers one frame before it reads on, so that it can stop
// reading while its answers are not taken.
TEST(MllpFramer, NextTakesNoByteBeyondTheFrame)
{
    MllpFramer framer(1024);
    const QByteArray two = MllpFramed("MSH|one") + MllpFramed("MSH|two");
    QByteArrayView rest(two);
    MllpFrame frame;
    ASSERT_TRUE(framer.Next(rest, frame));
    EXPECT_EQ(frame.bytes, QByteArray("MSH|one"));
    EXPECT_EQ(rest, MllpFramed("MSH|two"));
}

TEST(MllpFramer, AnOversizedFrameKeepsOnlyItsStart)
{
    MllpFramer framer(10);
    const QList<MllpFrame> frames =
        Feed(framer, MllpFramed("MSH|0123456789abc") + MllpFramed("MSH|01234"));
    ASSERT_EQ(frames.size(), 2);
    EXPECT_TRUE(frames[0].oversized);
    // The limit of 10 keeps the first ten bytes, and the framer then reads the next frame
    // normally.
    EXPECT_EQ(frames[0].bytes, QByteArray("MSH|012345"));
    EXPECT_FALSE(frames[1].oversized);
    EXPECT_EQ(frames[1].bytes, QByteArray("MSH|01234"));
}

} // namespace
} // namespace kelvaro
