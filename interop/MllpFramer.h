#pragma once
#include <QByteArray>
#include <QByteArrayView>

namespace kelvaro
{

// One message as it came through MLLP. A frame larger than the limit is not
// kept whole: its start is kept, so that the answer can name the message.
struct MllpFrame {
    QByteArray bytes;
    bool oversized = false;
};

// Cuts a connection's byte stream into MLLP frames: start block 0x0B, the
// message, end block 0x1C 0x0D. Bytes outside a frame are passed over; a frame
// never holds more than `limit` bytes in memory.
class MllpFramer
{
public:
    explicit MllpFramer(qsizetype limit);

    // Takes bytes from the front of `data` until a frame ends: true with the
    // frame in `frame`; false when `data` is used up without an end.
    bool Next(QByteArrayView& data, MllpFrame& frame);
    // Whether a frame has begun and not ended (a client leaving now drops it).
    bool InFrame() const { return inFrame_; }

private:
    // True when `byte` ends a frame, which is then in frame_.
    bool Take(char byte);
    void Append(char byte);

    qsizetype limit_;
    bool inFrame_ = false;
    bool sawEnd_ = false; // 0x1C seen, 0x0D expected
    MllpFrame frame_;
};

// `message` framed for MLLP.
QByteArray MllpFramed(const QByteArray& message);

} // namespace kelvaro
