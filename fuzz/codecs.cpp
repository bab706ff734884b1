// Every step's decode with replies made of fuzzed bytes: a fresh installation per input (either
// only its master row, or the full defaults of a model), the step's records fed in order as
// 128-byte replies the way a read transfer does, so the gathered steps decode their whole block.

#include "FuzzSupport.h"
#include "data/Database.h"
#include "data/NewInstallation.h"
#include "transfer/StatusImage.h"
#include "transfer/StepCodec.h"
#include "transfer/StepTable.h"

using namespace qor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::application();
    fuzz::Input in(data, size);
    const int step = in.byte() % kStepCount;
    const int model = in.byte() % 9;      // 0 and 8: a model the program does not know
    const bool defaults = in.byte() & 1;  // a full new installation rather than a bare master row

    const StepCodec& codec = stepCodecs()[size_t(step)];
    if (!codec.decode)
        return 0;

    Database db;
    db.master().setCurrent(db.master().appendWithId(1));
    if (defaults && model >= 1 && model <= 7 && !AddDataSet(db, model))
        __builtin_trap(); // a new installation of a known model always builds
    QByteArray blockImage(64 * 64, '\0');
    QByteArray logImage(1001 * 9, '\0');
    StatusImage status;
    const int records = stepInfo(step).records;
    for (int record = 0; record < records; ++record) {
        QByteArray reply = in.take(128);
        reply.resize(128, '\0');
        CodecContext ctx{db, model, 0, blockImage};
        ctx.logImage = &logImage;
        ctx.status = &status;
        if (!codec.decode(ctx, record, reply) || ctx.endStepAfterThisRecord)
            break;
    }
    return 0;
}
