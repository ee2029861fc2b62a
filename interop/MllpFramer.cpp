#include "interop/MllpFramer.h"

namespace kelvaro
{

namespace
{
constexpr char StartBlock = 0x0B;
constexpr char EndBlock = 0x1C;
constexpr char CarriageReturn = 0x0D;
// What is kept of an oversized frame: enough for its MSH segment.
constexpr qsizetype KeptOfOversized = 4096;
} // namespace

MllpFramer::MllpFramer(qsizetype limit) : limit_(limit) {}

QList<MllpFrame> MllpFramer::Feed(const QByteArray& data)
{
    QList<MllpFrame> done;
    for (char byte : data)
        Take(byte, done);
    return done;
}

// A start block inside a frame begins the frame again: the sender gave up on
// the one before.
void MllpFramer::Take(char byte, QList<MllpFrame>& done)
{
    if (byte == StartBlock) {
        inFrame_ = true;
        sawEnd_ = false;
        frame_ = MllpFrame();
        return;
    }
    if (!inFrame_)
        return;
    if (sawEnd_) {
        sawEnd_ = false;
        if (byte == CarriageReturn) {
            inFrame_ = false;
            done.append(std::move(frame_));
            frame_ = MllpFrame();
            return;
        }
        Append(EndBlock);
    }
    if (byte == EndBlock)
        sawEnd_ = true;
    else
        Append(byte);
}

void MllpFramer::Append(char byte)
{
    if (frame_.oversized)
        return;
    if (frame_.bytes.size() >= limit_) {
        frame_.oversized = true;
        frame_.bytes.truncate(KeptOfOversized);
        return;
    }
    frame_.bytes.append(byte);
}

QByteArray MllpFramed(const QByteArray& message)
{
    return StartBlock + message + EndBlock + CarriageReturn;
}

} // namespace kelvaro
