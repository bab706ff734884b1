// 433 MHz wireless device blocks, steps 37..41 (CDSet_DeviceRadio, 64 devices): names, enrolled types,
// signal and battery levels, the inputs each device's contacts feed, and the supervision byte. Types,
// levels and supervision are the panel's to report: writing them sends zeros or nothing.

#include "data/Database.h"
#include "transfer/BlockEncodings.h"
#include "transfer/CodecRows.h"
#include "transfer/RadioDeviceBlocks.h"
#include "transfer/StepCodec.h"

namespace qor
{

namespace
{

using namespace codec;

constexpr int kDevices = 64;

const char* const kTypeNames[10] = {"----", "JARO", "KEMP",         "LUND", "MORA",
                                    "NIVA", "OSKA", "BELAIDE PELT", "RUNO", "Nezinomas irenginys"};

// Steps 37..40: 16 records of names, one of types, one of levels, 8 of inputs.
const RadioBand kBand{u"CDSet_DeviceRadio", 16, 1, 1, 8, kTypeNames, 5, {InputNameOfType433, false}};

// ---- step 41: supervision

bool decodeSupervision(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = ctx.db.table(kBand.devices);
    KeepCurrent keep(t);
    for (int pos = 0, n = qMin(t.count(), kDevices); pos < n; ++pos)
        if (!setField(t, pos, u"_Supervisione", int(byteAt(r, pos))))
            return false;
    return true;
}

} // namespace

void addRadio433Codecs(StepCodecTable& t)
{
    addRadioDeviceCodecs(t, 37, kBand);
    t[41] = {sendZeros, decodeSupervision};
}

} // namespace qor
