// User blocks, steps 24..28: names, partitions, groups, user type, and the user codes with the
// installer and reset codes. Codes are secrets: nothing here logs them.

#include "data/Database.h"
#include "data/ValueLists.h"
#include "transfer/BlockEncodings.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

#include <cstring>

namespace qor {

namespace {

using namespace codec;

constexpr int kUserSlots = 64;
constexpr int kNameBytes = 16;
constexpr int kNameRecords = 16;
constexpr int kCodeRecords = 11;
constexpr int kCodeRecordSize = 36;
constexpr int kInstallerOffset = 384;
constexpr int kResetOffset = 390;

Table& users(CodecContext& ctx) { return ctx.db.table(u"CDSet_Utenti"); }

bool smallModel(int model) { return model == 1 || model == 2 || model == 4 || model == 5; }

// Users the model carries: 32 for the small models, 64 for the others, none when the model is unknown.
int userSlots(int model)
{
    if (model < 1 || model > 7)
        return 0;
    return smallModel(model) ? 32 : 64;
}

// ---- step 24: names, 4 per record

bool encodeNames(CodecContext& ctx, int record, QByteArray& d)
{
    Table& t = users(ctx);
    if (record >= userSlots(ctx.model) / 4)
        return true; // records past the model's users go as zeros
    for (int pos = 4 * record, end = qMin(4 * record + 4, t.count()); pos < end; ++pos) {
        // A name never spills into the next user's 16 bytes; a shorter one ends with a zero.
        const QByteArray name = t.text(pos, u"_Nome").toLatin1().left(kNameBytes);
        const int at = kNameBytes * (pos % 4);
        for (int k = 0; k < name.size(); ++k)
            putByte(d, at + k, name[k]);
    }
    return true;
}

bool decodeNames(CodecContext& ctx, int record, const QByteArray& r)
{
    gatherRecord(ctx.blockImage, record, r);
    if (record != kNameRecords - 1)
        return true;
    Table& t = users(ctx);
    for (int pos = 0, n = qMin(t.count(), kUserSlots); pos < n; ++pos)
        if (!setField(t, pos, u"_Nome", paddedText(ctx.blockImage, kNameBytes * pos, kNameBytes)))
            return false;
    return true;
}

// ---- steps 25 and 26: partitions and groups as a bit set per user, addressed by _ID

template <typename Fn>
bool forEachUserById(Table& t, Fn&& fn)
{
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        const int id = idAt(t, pos);
        if (id >= 1 && id <= kUserSlots && !fn(pos, id - 1))
            return false;
    }
    return true;
}

StepCodec bitSetCodec(const char16_t* prefix, int count)
{
    return {
        [prefix, count](CodecContext& ctx, int, QByteArray& d) {
            Table& t = users(ctx);
            return forEachUserById(t, [&](int pos, int i) {
                putByte(d, i, flagBits(t, pos, prefix, count));
                return true;
            });
        },
        [prefix, count](CodecContext& ctx, int, const QByteArray& r) {
            Table& t = users(ctx);
            return forEachUserById(t, [&](int pos, int i) { return setFlagBits(t, pos, prefix, count, byteAt(r, i)); });
        },
    };
}

// ---- step 27: user type as a code character; V12 has no codes of its own

constexpr char kUserTypeCodes[] = " IRMUPCH";

bool encodeUserTypes(CodecContext& ctx, int, QByteArray& d)
{
    Table& t = users(ctx);
    const ValueList& types = valueList(12);
    fill(d, 0, int(d.size()) - 1, ' ');
    return forEachUserById(t, [&](int pos, int i) {
        const int at = types.indexOf(t.text(pos, u"_TipolUtenti"));
        putByte(d, i, at >= 0 && at < 8 ? kUserTypeCodes[at] : ' ');
        return true;
    });
}

bool decodeUserTypes(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = users(ctx);
    const ValueList& types = valueList(12);
    return forEachUserById(t, [&](int pos, int i) {
        const char* code = byteAt(r, i) ? std::strchr(kUserTypeCodes, byteAt(r, i)) : nullptr;
        const int at = code ? int(code - kUserTypeCodes) : 0;
        return setField(t, pos, u"_TipolUtenti", types.textAt(at));
    });
}

// ---- step 28: 66 code slots of 6 bytes, 6 slots per 36-byte record; the last two slots of the
// block are the installer and reset codes

bool isDigit(quint8 b) { return b >= '0' && b <= '9'; }

Table* parameters(CodecContext& ctx)
{
    Table& t = ctx.db.table(u"CDSet_ParVari");
    return t.count() > 0 ? &t : nullptr;
}

bool encodeCodes(CodecContext& ctx, int record, QByteArray& d)
{
    Table* par = parameters(ctx);
    Table& master = ctx.db.master();
    const int me = master.current();
    if (!par || me < 0)
        return false;
    Table& t = users(ctx);
    const bool fourDigits = par->intValue(0, u"_Lunghezza_codici") == 1;
    const int userCount = userSlots(ctx.model);
    fill(d, 0, kCodeRecordSize - 1, '-');
    bool mastersWritten = false;
    for (int n = 6 * record + 1; n <= 6 * record + 6; ++n) {
        if (n <= userCount) {
            if (n > t.count())
                continue; // the model has the slot but the installation lacks the user: keep the fill
            const QByteArray code = t.text(n - 1, u"_Codice").toLatin1().left(6);
            const int at = 6 * ((n - 1) % 6);
            for (int k = 0; k < code.size(); ++k)
                putByte(d, at + k, fourDigits && k >= 4 ? 0 : quint8(code[k]));
            continue;
        }
        if (mastersWritten)
            continue;
        mastersWritten = true;
        const int length = fourDigits ? 4 : 6;
        if (master.text(me, u"_PswInstallatore").size() != length) {
            // The panel needs a complete installer code: fall back to the factory codes.
            if (!setField(master, me, u"_PswInstallatore", fourDigits ? QStringLiteral("7305") : QStringLiteral("591846")))
                return false;
            if (!fourDigits && !setField(master, me, u"_PswReset", QStringLiteral("264071")))
                return false;
        }
        const QByteArray installer = master.text(me, u"_PswInstallatore").toLatin1();
        const QByteArray reset = master.text(me, u"_PswReset").toLatin1();
        for (int k = 0; k < 6; ++k) {
            const bool inCode = k < length;
            putByte(d, 24 + k, inCode && k < installer.size() ? quint8(installer[k]) : 0);
            putByte(d, 30 + k, inCode && k < reset.size() ? quint8(reset[k]) : 0);
        }
    }
    return true;
}

// A user code from its slot: digits as they are, a zero byte as "-", anything else spoils the code.
QString userCode(const QByteArray& block, int offset)
{
    QString code;
    for (int k = 0; k < 6; ++k) {
        const quint8 b = byteAt(block, offset + k);
        if (isDigit(b))
            code += QChar(b);
        else if (b == 0)
            code += u'-';
        else
            return QStringLiteral("------");
    }
    return code;
}

// The six bytes when they are all digits.
std::optional<QString> masterCode(const QByteArray& block, int offset)
{
    QString code;
    for (int k = 0; k < 6; ++k) {
        const quint8 b = byteAt(block, offset + k);
        if (!isDigit(b))
            return std::nullopt;
        code += QChar(b);
    }
    return code;
}

bool decodeCodes(CodecContext& ctx, int record, const QByteArray& r)
{
    gatherRecord(ctx.blockImage, record, r, kCodeRecordSize);
    if (record != kCodeRecords - 1)
        return true;
    Table* par = parameters(ctx);
    Table& master = ctx.db.master();
    const int me = master.current();
    if (!par || me < 0)
        return false;
    const QByteArray& block = ctx.blockImage;
    const bool sixDigits = byteAt(block, kInstallerOffset + 4) || byteAt(block, kInstallerOffset + 5);
    if (!setField(*par, 0, u"_Lunghezza_codici", sixDigits ? 0 : 1))
        return false;
    Table& t = users(ctx);
    for (int pos = 0, n = qMin(t.count(), kUserSlots); pos < n; ++pos)
        if (!setField(t, pos, u"_Codice", userCode(block, 6 * pos)))
            return false;
    if (const auto installer = masterCode(block, kInstallerOffset))
        if (!setField(master, me, u"_PswInstallatore", *installer))
            return false;
    if (const auto reset = masterCode(block, kResetOffset))
        if (!setField(master, me, u"_PswReset", *reset))
            return false;
    return true;
}

} // namespace

void addUserCodecs(StepCodecTable& t)
{
    t[24] = {encodeNames, decodeNames};
    t[25] = bitSetCodec(u"_Pz", 8);
    t[26] = bitSetCodec(u"_Grp", 4);
    t[27] = {encodeUserTypes, decodeUserTypes};
    t[28] = {encodeCodes, decodeCodes};
}

} // namespace qor
