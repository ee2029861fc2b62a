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

bool MllpFramer::Next(QByteArrayView& data, MllpFrame& frame)
{
    qsizetype used = 0;
    bool ended = false;
    while (!ended && used < data.size())
        ended = Take(data[used++]);
    data = data.sliced(used);
    if (ended) {
        frame = std::move(frame_);
        frame_ = MllpFrame();
    }
    return ended;
}

// A start block inside a frame begins the frame again: the sender gave up on
// the one before.
bool MllpFramer::Take(char byte)
{
    if (byte == StartBlock) {
        inFrame_ = true;
        sawEnd_ = false;
        frame_ = MllpFrame();
        return false;
    }
    if (!inFrame_)
        return false;
    if (sawEnd_) {
        sawEnd_ = false;
        if (byte == CarriageReturn) {
            inFrame_ = false;
            return true;
        }
        Append(EndBlock);
    }
    if (byte == EndBlock)
        sawEnd_ = true;
    else
        Append(byte);
    return false;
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
