/*
 * Builds the login request, maps Transact results and the panel's answer byte to StepResult values
 * for steps 0 and 1, and registers the codecs of both steps. loginData takes up to six Latin-1
 * characters of the current master row's remote-management code. Longer codes are cut and shorter
 * ones are padded with zeros.
 */
#include "transfer/LoginStatusCodec.h"

#include "data/Database.h"
#include "link/Transactor.h"
#include "transfer/StatusImage.h"
#include "transfer/StepCodec.h"

namespace qor {

QByteArray loginData(Database& db)
{
    QByteArray data(6, '\0');
    Table& master = db.master();
    const int pos = master.current();
    // With no current master row the request is six zero bytes.
    if (pos < 0)
        return data;
    const QByteArray code = master.text(pos, u"_PswTeleGestione").toLatin1();
    for (int i = 0; i < 6 && i < code.size(); ++i)
        data[i] = code[i];
    return data;
}

StepResult loginResult(quint8 transactResult, quint8 answer)
{
    using R = StepResult;
    switch (transactResult) {
    case result::Good:
        switch (answer) {
        case 0x00: return R::Ok;
        case 0x01: return R::LoggedInLimited;
        case 0x80: return R::Refused;
        case 0x81: return R::KeypadInUse;
        case 0x82: return R::RemoteDisabled;
        case 0x83: return R::WrongData;
        // Any unlisted answer byte counts as a refusal rather than a failure.
        default: return R::Refused;
        }
    case result::NotSent: return R::NotSentAtLogin;
    case result::RemoteDisabled: return R::RemoteDisabled;
    case result::NoReply: return R::NoReply;
    default: return R::Failed;
    }
}

StepResult statusResult(quint8 transactResult)
{
    using R = StepResult;
    switch (transactResult) {
    case result::Good: return R::Ok;
    // NotSent maps to Refused here, whereas at login it maps to NotSentAtLogin.
    case result::NotSent: return R::Refused;
    case result::KeypadInUse: return R::KeypadInUse;
    case result::RemoteDisabled: return R::RemoteDisabled;
    case result::NoReply: return R::NoReply;
    default: return R::Failed;
    }
}

void addLoginAndStatusCodecs(StepCodecTable& t)
{
    // Step 0 is always a read, but its request carries the code, so it is built by encode.
    t[0].encode = [](CodecContext& ctx, int, QByteArray& data) {
        const QByteArray code = loginData(ctx.db);
        // The request is set to exactly six bytes, whatever size the buffer had before.
        data.resize(6);
        for (int i = 0; i < 6; ++i)
            data[i] = code[i];
        return true;
    };
    // The answer byte is interpreted by loginStepResult; no table changes.
    t[0].decode = [](CodecContext&, int, const QByteArray&) { return true; };

    t[1].decode = [](CodecContext& ctx, int record, const QByteArray& reply) {
        // With no status image this returns false, so the step fails instead of discarding the
        // record.
        return ctx.status && ctx.status->storeRecord(record, reply);
    };
}

} // namespace qor
