// Frames as they come off the line or out of the relay: the frame checks, the checksum, the frame
// carried in an envelope and the monitor's dump lines, for any bytes and any count.

#include "FuzzSupport.h"
#include "link/Frame.h"

using namespace qor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    // A count that may be shorter, equal or longer than the bytes, or negative.
    const int count = int(qint8(in.byte())) * 2;
    const QByteArray bytes = in.rest();

    (void)isValidFrame(bytes);
    (void)isValidFrame(bytes, count);
    (void)FrameChecksum(bytes, count);
    (void)FrameChecksum(bytes, int(bytes.size()));
    (void)computedChecksumLine(bytes, count);
    for (DumpKind kind : {DumpKind::Sent, DumpKind::Received}) {
        (void)DumpFrame(bytes, count, kind);
        (void)DumpFrame(bytes, int(bytes.size()), kind);
    }

    // The same bytes as a relay envelope, and the frame inside it.
    const QByteArray frame = replyFrameFromEnvelope(bytes);
    (void)isValidFrame(frame);
    (void)DumpFrame(frame, int(frame.size()), DumpKind::Received);
    (void)EnvelopeSum(bytes);

    // Round trip of a request built from the bytes.
    const QByteArray built = BuildFrame(quint16(count & 0xFF), quint8(count & 0x7F), quint8(count & 1), bytes);
    if (!isValidFrame(built))
        __builtin_trap();
    const QByteArray env = CloudEnvelope(built);
    if (env.size() != frame::EnvelopeSize || replyFrameFromEnvelope(env) != built)
        __builtin_trap();
    return 0;
}
