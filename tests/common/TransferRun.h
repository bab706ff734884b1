#pragma once
// Running a transfer to its end in a test, and the codec table that lets only the step driver's
// own behaviour show (the codecs of steps 2..62 accept everything).

#include "transfer/StepCodec.h"
#include "transfer/StepTable.h"
#include "transfer/TransferEngine.h"

#include <QSignalSpy>

namespace qor::testing {

inline StepCodecTable acceptAllCodecs()
{
    StepCodecTable t = stepCodecs(); // steps 0 and 1 as the program has them
    for (int s = 2; s < kStepCount; ++s) {
        t[size_t(s)].encode = [](CodecContext&, int, QByteArray&) { return true; };
        t[size_t(s)].decode = [](CodecContext&, int, const QByteArray&) { return true; };
    }
    return t;
}

// Starts a transfer and waits for its end: the end entry (63, or an end code 249..255), -2 when it
// did not start, -1 when it did not end within waitMs.
inline int runTransfer(TransferEngine& engine, TransferList type, quint8 direction, int waitMs)
{
    QSignalSpy done(&engine, &TransferEngine::transferFinished);
    if (!engine.StartTransfer(type, direction))
        return -2;
    if (!done.wait(waitMs))
        return -1;
    return done.first().first().toInt();
}

} // namespace qor::testing
