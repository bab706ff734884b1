// Messages from the cloud relay: a run of fuzzed messages through the envelope assembler (Base64,
// whole envelopes and halves), each envelope it completes opened for its frame as the exchange does.

#include "FuzzSupport.h"
#include "link/CloudClient.h"
#include "link/Frame.h"

using namespace qor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::application();
    fuzz::Input in(data, size);
    RelayEnvelopeAssembler assembler;
    while (!in.atEnd()) {
        // Each message: a flag byte (bit 0: the bytes go out Base64-encoded as a relay does),
        // two length bytes, then its bytes.
        const bool encode = in.byte() & 1;
        const int length = (in.byte() << 8) | in.byte();
        QByteArray text = in.take(size_t(length % (CloudClient::kMaxIncomingMessageBytes + 1)));
        if (encode)
            text = text.toBase64();
        const auto envelope = assembler.take(text);
        if (!envelope)
            continue;
        if (envelope->size() != frame::EnvelopeSize)
            __builtin_trap();
        const QByteArray reply = replyFrameFromEnvelope(*envelope);
        if (isValidFrame(reply))
            (void)DumpFrame(reply, int(reply.size()), DumpKind::Received);
    }
    return 0;
}
