#include "transfer/LoginStatusCodec.h"

#include "data/Database.h"
#include "transfer/StatusImage.h"
#include "transfer/StepCodec.h"

namespace qor {

QByteArray loginData(Database& db)
{
    QByteArray data(6, '\0');
    Table& master = db.master();
    const int pos = master.current();
    if (pos < 0)
        return data;
    const QByteArray code = master.text(pos, u"_PswTeleGestione").toLatin1();
    for (int i = 0; i < 6 && i < code.size(); ++i)
        data[i] = code[i];
    return data;
}

quint8 loginStepResult(quint8 transactResult, quint8 answer)
{
    switch (transactResult) {
    case 4:
        switch (answer) {
        case 0x00: return 0;
        case 0x01: return 1;
        case 0x80: return 2;
        case 0x81: return 7;
        case 0x82: return 8;
        case 0x83: return 9;
        default: return 2;
        }
    case 5: return 3;
    case 8: return 8;
    case 10: return 10;
    default: return 6;
    }
}

quint8 statusStepResult(quint8 transactResult)
{
    switch (transactResult) {
    case 4: return 0;
    case 5: return 2;
    case 7: return 7;
    case 8: return 8;
    case 10: return 10;
    default: return 6;
    }
}

void addLoginAndStatusCodecs(StepCodecTable& t)
{
    // Step 0 is always a read, but its request carries the code, so it is built by encode.
    t[0].encode = [](CodecContext& ctx, int, QByteArray& data) {
        const QByteArray code = loginData(ctx.db);
        data.resize(6);
        for (int i = 0; i < 6; ++i)
            data[i] = code[i];
        return true;
    };
    // The answer byte is interpreted by loginStepResult; no table changes.
    t[0].decode = [](CodecContext&, int, const QByteArray&) { return true; };

    t[1].decode = [](CodecContext& ctx, int record, const QByteArray& reply) {
        return ctx.status && ctx.status->storeRecord(record, reply);
    };
}

} // namespace qor
