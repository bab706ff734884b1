// Partition and group blocks, steps 19..23: the inputs of each partition, exit times, partition
// messages, the partitions of each group and group messages.

#include "data/Database.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

namespace qor {

namespace {

using namespace codec;

// Only partitions with _ID 1..8 and groups with _ID 1..4 reach the blocks; each partition's input
// bitmap is 8 bytes, covering 64 inputs.
constexpr int kPartitions = 8;
constexpr int kGroups = 4;
constexpr int kInputsPerBitmap = 64;

Table& partitions(CodecContext& ctx) { return ctx.db.table(u"CDSet_Parziali"); }
Table& groups(CodecContext& ctx) { return ctx.db.table(u"CDSet_Group"); }

// ---- step 19: inputs of each partition, a 64-bit row bitmap per partition

// A zone shows the input's name followed by its four message words, empty words keeping their blank.
QString zoneName(const Table& inputs, int pos)
{
    // Example: name "Door" with messages "A", "", "C", "" joins to "Door A  C ", with a blank for
    // each empty word.
    QStringList parts{inputs.text(pos, u"_Nome")};
    for (int m = 1; m <= 4; ++m)
        parts << inputs.text(pos, QStringLiteral("_Msg%1").arg(m));
    return parts.join(u' ');
}

bool encodeZones(CodecContext& ctx, int record, QByteArray& d)
{
    Table& t = partitions(ctx);
    Table& zones = ctx.db.table(u"CDSet_Zone");
    KeepCurrent keep(t);
    // Record r covers the partitions with _ID 8r+1..8r+8; the k-th row found takes bytes 8k..8k+7,
    // so the offset follows the rows found in that range rather than the _ID itself.
    const std::vector<int> rows = positionsInIdRange(t, 8 * record + 1, 8 * record + 8);
    for (int k = 0; k < int(rows.size()) && k < kPartitions; ++k) {
        t.setCurrent(rows[size_t(k)]);
        // Zones are read while the partition row is current; a zone with _ID z sets bit (z-1)%8 of
        // byte 8k+(z-1)/8, so in the second row zone 10 sets bit 1 of byte 9. Zones above _ID 64
        // are left out.
        for (int pos : positionsInIdRange(zones, 1, kInputsPerBitmap)) {
            const int input = idAt(zones, pos) - 1;
            const int i = 8 * k + input / 8;
            putByte(d, i, byteAt(d, i) | (1 << (input % 8)));
        }
    }
    return true;
}

bool decodeZones(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = partitions(ctx);
    Table& zones = ctx.db.table(u"CDSet_Zone");
    Table& inputs = ctx.db.table(u"CDSet_Ingressi");
    KeepCurrent keep(t);
    // Every partition's zones are cleared first, including those outside _ID 1..8, so a read
    // replaces them.
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        t.setCurrent(pos);
        zones.clearView();
    }
    const int inputRows = inputs.count();
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        const int id = idAt(t, pos);
        if (id < 1 || id > kPartitions)
            continue;
        t.setCurrent(pos);
        // Bit b of the bitmap names the input at row position b, up to 64 or the input count. The
        // zone takes that input's _ID and name, and a failed append or name ends with false.
        for (int input = 0; input < kInputsPerBitmap && input < inputRows; ++input) {
            if (!(byteAt(r, 8 * (id - 1) + input / 8) & (1 << (input % 8))))
                continue;
            const int at = zones.appendWithId(idAt(inputs, input));
            if (at < 0 || !setField(zones, at, u"_Nome", zoneName(inputs, input)))
                return false;
        }
    }
    return true;
}

// ---- step 20: exit times; read by row position, written by _ID

bool encodeExitTimes(CodecContext& ctx, int, QByteArray& d)
{
    Table& t = partitions(ctx);
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        // Only rows with _ID 1..8 are written, each to byte _ID-1.
        const int id = idAt(t, pos);
        if (id >= 1 && id <= kPartitions)
            putByte(d, id - 1, t.intValue(pos, u"_TempoUscita"));
    }
    return true;
}

bool decodeExitTimes(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = partitions(ctx);
    // Only the first eight rows by position are set, row p from byte p, whatever their _ID.
    for (int pos = 0, n = qMin(t.count(), kPartitions); pos < n; ++pos)
        if (!setField(t, pos, u"_TempoUscita", byteAt(r, pos)))
            return false;
    return true;
}

// ---- steps 21 and 23: one message index per row, 8 bytes each; read by _ID, written by position

bool encodeFirstMessage(Table& t, int rows, QByteArray& d)
{
    // Each row writes its _IMsg1 big-endian in the first two of its 8 bytes; the other six stay as
    // they came in.
    for (int pos = 0, n = qMin(t.count(), rows); pos < n; ++pos)
        putBe16(d, 8 * pos, t.intValue(pos, u"_IMsg1"));
    return true;
}

bool decodeFirstMessage(Database& db, Table& t, int rows, const QByteArray& r)
{
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        // Rows outside _ID 1..rows are skipped; a group with _ID 3 reads bytes 16 and 17.
        const int id = idAt(t, pos);
        if (id >= 1 && id <= rows && !setMessage(db, t, pos, 1, be16At(r, 8 * (id - 1))))
            return false;
    }
    return true;
}

// ---- step 22: partitions of each group, one bit set per group

// Models with four partitions carry only the low four bits.
int partitionBits(int model)
{
    return (model == 1 || model == 2 || model == 4 || model == 5) ? 4 : 8;
}

bool encodeGroupPartitions(CodecContext& ctx, int, QByteArray& d)
{
    Table& t = groups(ctx);
    Table& members = ctx.db.table(u"CDSet_Partial");
    KeepCurrent keep(t);
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        const int group = idAt(t, pos);
        if (group < 1 || group > kGroups)
            continue;
        t.setCurrent(pos);
        // Members are read while the group row is current. Member _ID m sets bit (m-1)%8 of byte
        // group-1, so members 1 and 3 of group 2 make byte 1 equal 5. An _ID of 0 gives -1 and is
        // skipped.
        for (int m = 0, mc = members.count(); m < mc; ++m) {
            const int bit = (idAt(members, m) - 1) % 8;
            if (bit >= 0)
                putByte(d, group - 1, byteAt(d, group - 1) | (1 << bit));
        }
    }
    return true;
}

bool decodeGroupPartitions(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = groups(ctx);
    Table& members = ctx.db.table(u"CDSet_Partial");
    Table& parts = partitions(ctx);
    KeepCurrent keep(t);
    // Every group's members are cleared before any byte is read.
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        t.setCurrent(pos);
        members.clearView();
    }
    const int bits = partitionBits(ctx.model);
    for (int pos = 0, n = qMin(t.count(), kGroups); pos < n; ++pos) {
        t.setCurrent(pos);
        // Bit k names the partition at row position k, up to the model's bit count; with four
        // bits, byte 0xF3 gives the first two partitions only.
        for (int k = 0; k < bits && k < parts.count(); ++k) {
            if (!(byteAt(r, pos) & (1 << k)))
                continue;
            const int at = members.appendWithId(idAt(parts, k));
            if (at < 0 || !setField(members, at, u"_Nome", parts.text(k, u"_Nome")))
                return false;
        }
    }
    return true;
}

} // namespace

void addPartitionCodecs(StepCodecTable& t)
{
    // Steps 21 and 23 share one message layout, over eight partitions and four groups.
    t[19] = {encodeZones, decodeZones};
    t[20] = {encodeExitTimes, decodeExitTimes};
    t[21] = {[](CodecContext& ctx, int, QByteArray& d) { return encodeFirstMessage(partitions(ctx), kPartitions, d); },
             [](CodecContext& ctx, int, const QByteArray& r) {
                 return decodeFirstMessage(ctx.db, partitions(ctx), kPartitions, r);
             }};
    t[22] = {encodeGroupPartitions, decodeGroupPartitions};
    t[23] = {[](CodecContext& ctx, int, QByteArray& d) { return encodeFirstMessage(groups(ctx), kGroups, d); },
             [](CodecContext& ctx, int, const QByteArray& r) {
                 return decodeFirstMessage(ctx.db, groups(ctx), kGroups, r);
             }};
}

} // namespace qor
