// Output blocks, steps 13..18: function and automatic reset, pulse duration and polarity, pulse delay
// and operating condition, telephone associations, voice messages and the users allowed per output.
// Blocks 13..16 have room for 16 outputs, blocks 17 and 18 for 24.

#include "data/Database.h"
#include "data/ValueLists.h"
#include "transfer/BlockEncodings.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

namespace qor {

namespace {

using namespace codec;

// Outputs in blocks 13 to 16; output rows beyond this many are not sent in those blocks.
constexpr int kShortBlockRows = 16;
constexpr int kLongBlockRows = 24;
// One output's user bitmap is 8 bytes: encode takes only link _IDs 1 to 64, decode only the first
// 64 user rows.
constexpr int kUsersPerBitmap = 64;

Table& outputs(CodecContext& ctx) { return ctx.db.table(u"CDSet_Uscite"); }

// Steps 13 to 15 go by row position, not by _ID: with 20 output rows only positions 0 to 15 are
// sent, each in slot pos.
int shortRows(const Table& t) { return qMin(t.count(), kShortBlockRows); }

// ---- step 13: function (code per model) and automatic reset

bool encodeFunctions(CodecContext& ctx, int, QByteArray& d)
{
    Table& t = outputs(ctx);
    // Outputs with no row keep '-' as their function code and '0' as their reset flag; the reset
    // flags start at byte 17.
    fill(d, 0, 16, '-');
    fill(d, 17, 33, '0');
    const ValueList& codes = valueList(9, ctx.model); // empty when the model is unknown
    for (int pos = 0, n = shortRows(t); pos < n; ++pos) {
        const int code = codes.codeOf(t.text(pos, u"_FunzioneUscita"));
        putByte(d, pos, code >= 0 ? code : '-');
        putByte(d, 17 + pos, t.boolValue(pos, u"_AutoReset") ? '1' : '0');
    }
    return true;
}

bool decodeFunctions(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = outputs(ctx);
    const ValueList& codes = valueList(9, ctx.model);
    for (int pos = 0, n = shortRows(t); pos < n; ++pos) {
        // An unknown function code leaves the stored function as it was, while the reset flag is
        // always overwritten: any byte but '1' reads as false.
        const int at = codes.indexOfCode(byteAt(r, pos));
        if (at >= 0 && !setField(t, pos, u"_FunzioneUscita", codes.textAt(at)))
            return false;
        if (!setField(t, pos, u"_AutoReset", byteAt(r, 17 + pos) == '1'))
            return false;
    }
    return true;
}

// ---- steps 14 and 15: two durations per block, then one code character per output

// The pulse delay tolerates missing or short groups (they count as 0); a group that is there but is
// not a number still fails.
std::optional<quint16> lenientDurationSeconds(const QString& text)
{
    int parts[3] = {0, 0, 0};
    // Groups are read at offsets 0, 3 and 6, two characters each: "01:30" gives 1*3600 + 30*60 =
    // 5400, its missing third group counting as 0, while "1a:00:00" fails.
    for (int k = 0; k < 3; ++k) {
        const QString group = text.mid(k * 3, 2);
        if (group.size() < 2)
            continue;
        for (QChar c : group)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        parts[k] = group.toInt();
    }
    // The sum is truncated to 16 bits: "99:59:59" is 359999 seconds and goes out as 359999 -
    // 5*65536 = 32319.
    return quint16((parts[0] * 3600 + parts[1] * 60 + parts[2]) & 0xFFFF);
}

bool encodePulseDuration(CodecContext& ctx, int, QByteArray& d)
{
    Table& t = outputs(ctx);
    // Bytes 0 to 31 hold one little-endian duration per output, bytes from 34 one polarity code
    // per output, '0' when the polarity is unknown.
    fill(d, 34, 50, '0');
    const ValueList& polarity = valueList(11);
    for (int pos = 0, n = shortRows(t); pos < n; ++pos) {
        const auto seconds = durationSeconds(t.text(pos, u"_PulseDuration"));
        // A single duration that durationSeconds rejects fails the whole block; the pulse delay
        // goes through the lenient parser instead.
        if (!seconds)
            return false;
        putLe16(d, 2 * pos, *seconds);
        const int code = polarity.codeOf(t.text(pos, u"_Polarita"));
        putByte(d, 34 + pos, code >= 0 ? code : '0');
    }
    return true;
}

bool decodePulseDuration(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = outputs(ctx);
    const ValueList& polarity = valueList(11);
    for (int pos = 0, n = shortRows(t); pos < n; ++pos) {
        if (!setField(t, pos, u"_PulseDuration", durationText(quint16(le16At(r, 2 * pos)))))
            return false;
        const int at = polarity.indexOfCode(byteAt(r, 34 + pos));
        // An unknown polarity byte decodes as the list's first entry, so both fields are always
        // set.
        if (!setField(t, pos, u"_Polarita", polarity.textAt(at >= 0 ? at : 0)))
            return false;
    }
    return true;
}

// The operating condition always uses the full 12-entry list, whatever the model.
const ValueList& conditionList() { return valueList(10, 0); }

bool encodePulseDelay(CodecContext& ctx, int, QByteArray& d)
{
    Table& t = outputs(ctx);
    // Condition codes of outputs without a row stay 'X'; a row whose condition is not in the list
    // sends 'D'.
    fill(d, 34, 50, 'X');
    const ValueList& cond = conditionList();
    for (int pos = 0, n = shortRows(t); pos < n; ++pos) {
        const auto seconds = lenientDurationSeconds(t.text(pos, u"_PulseDelay"));
        if (!seconds)
            return false;
        putLe16(d, 2 * pos, *seconds);
        const int code = cond.codeOf(t.text(pos, u"_CondFunzionamento"));
        putByte(d, 34 + pos, code >= 0 ? code : 'D');
    }
    return true;
}

bool decodePulseDelay(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = outputs(ctx);
    const ValueList& cond = conditionList();
    for (int pos = 0, n = shortRows(t); pos < n; ++pos) {
        if (!setField(t, pos, u"_PulseDelay", durationText(quint16(le16At(r, 2 * pos)))))
            return false;
        const int at = cond.indexOfCode(byteAt(r, 34 + pos));
        if (!setField(t, pos, u"_CondFunzionamento", cond.textAt(at >= 0 ? at : 0)))
            return false;
    }
    return true;
}

// ---- step 16: telephone associations, addressed by _ID

bool encodePhoneLinks(CodecContext& ctx, int, QByteArray& d)
{
    Table& t = outputs(ctx);
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        // Step 16 goes by _ID: the output with _ID 3 writes byte 2 wherever its row stands, and
        // rows with _ID outside 1 to 16 are left out.
        const int id = idAt(t, pos);
        if (id >= 1 && id <= kShortBlockRows)
            putByte(d, id - 1, flagBits(t, pos, u"_AssociaTel", 8));
    }
    return true;
}

bool decodePhoneLinks(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = outputs(ctx);
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        const int id = idAt(t, pos);
        if (id >= 1 && id <= kShortBlockRows && !setFlagBits(t, pos, u"_AssociaTel", 8, byteAt(r, id - 1)))
            return false;
    }
    return true;
}

// ---- step 17: four message indexes per output, 8 outputs per record

constexpr int kLastRecordOfLongBlocks = 2;

bool encodeMessages(CodecContext& ctx, int record, QByteArray& d)
{
    Table& t = outputs(ctx);
    // Record r covers _IDs 8r+1 to 8r+8 and gives each output 8 bytes of four big-endian indexes:
    // in record 1 the second row found puts its third message at bytes 12 and 13.
    const std::vector<int> rows = positionsInIdRange(t, 8 * record + 1, 8 * record + 8);
    for (int k = 0; k < int(rows.size()) && k < 8; ++k)
        for (int m = 0; m < 4; ++m)
            putBe16(d, 8 * k + 2 * m, t.intValue(rows[size_t(k)], QStringLiteral("_IMsg%1").arg(m + 1)));
    return true;
}

bool decodeMessages(CodecContext& ctx, int record, const QByteArray& r)
{
    // Each record is copied into the shared blockImage; only record 2 applies the gathered 24
    // outputs, so records 0 and 1 must have been decoded before it.
    gatherRecord(ctx.blockImage, record, r);
    if (record != kLastRecordOfLongBlocks)
        return true;
    Table& t = outputs(ctx);
    const QByteArray& block = ctx.blockImage;
    // The gathered bytes are applied by row position: the row at position pos reads bytes 8*pos
    // onward, for at most 24 rows.
    for (int pos = 0, n = qMin(t.count(), kLongBlockRows); pos < n; ++pos)
        for (int m = 0; m < 4; ++m)
            if (!setMessage(ctx.db, t, pos, m + 1, be16At(block, 8 * pos + 2 * m)))
                return false;
    return true;
}

// ---- step 18: users allowed per output, a 64-bit row bitmap per output

bool encodeUserLinks(CodecContext& ctx, int record, QByteArray& d)
{
    Table& t = outputs(ctx);
    Table& links = ctx.db.table(u"CDSet_UserLink");
    KeepCurrent keep(t);
    const std::vector<int> rows = positionsInIdRange(t, 8 * record + 1, 8 * record + 8);
    for (int k = 0; k < int(rows.size()) && k < 8; ++k) {
        // Moving the outputs' cursor makes links show that output's user rows, as the nested view
        // follows its owner's current row.
        t.setCurrent(rows[size_t(k)]);
        for (int pos : positionsInIdRange(links, 1, kUsersPerBitmap)) {
            const int user = idAt(links, pos) - 1;
            // A link with _ID 10 is user 9: byte 8k + 1, bit 1, ORed in so earlier bits of the
            // same byte stay set.
            const int i = 8 * k + user / 8;
            putByte(d, i, byteAt(d, i) | (1 << (user % 8)));
        }
    }
    return true;
}

bool decodeUserLinks(CodecContext& ctx, int record, const QByteArray& r)
{
    gatherRecord(ctx.blockImage, record, r);
    if (record != kLastRecordOfLongBlocks)
        return true;
    Table& t = outputs(ctx);
    Table& links = ctx.db.table(u"CDSet_UserLink");
    Table& users = ctx.db.table(u"CDSet_Utenti");
    KeepCurrent keep(t);
    // Every output's links are cleared first, including outputs outside the block, so users the
    // panel no longer links disappear before the bitmaps are applied.
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        t.setCurrent(pos);
        links.clearView();
    }
    const QByteArray& block = ctx.blockImage;
    const int userRows = users.count();
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        const int id = idAt(t, pos);
        // Here the bitmap is found by _ID: output _ID id reads bytes 8*(id-1) to 8*(id-1)+7.
        if (id < 1 || id > kLongBlockRows)
            continue;
        t.setCurrent(pos);
        // Bit user names the user at position user in CDSet_Utenti, not its _ID; the new link
        // takes that user's _ID and a copy of its name.
        for (int user = 0; user < kUsersPerBitmap && user < userRows; ++user) {
            if (!(byteAt(block, 8 * (id - 1) + user / 8) & (1 << (user % 8))))
                continue;
            const int at = links.appendWithId(idAt(users, user));
            if (at < 0 || !setField(links, at, u"_Nome", users.text(user, u"_Nome")))
                return false;
        }
    }
    return true;
}

} // namespace

void addOutputCodecs(StepCodecTable& t)
{
    t[13] = {encodeFunctions, decodeFunctions};
    t[14] = {encodePulseDuration, decodePulseDuration};
    t[15] = {encodePulseDelay, decodePulseDelay};
    t[16] = {encodePhoneLinks, decodePhoneLinks};
    t[17] = {encodeMessages, decodeMessages};
    t[18] = {encodeUserLinks, decodeUserLinks};
}

} // namespace qor
