// Steps 10..12: entry times and bypass cycles, option bits with the line adaptation, alarm pulse counts.

#include "data/Database.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

namespace qor {

namespace {

using codec::byteAt;

// Encodes and decodes steps 10, 11 and 12 between the inputs table and the panel's byte blocks;
// addInputTimingCodecs registers them. Steps 10 and 12 map one byte to each input row, by row
// position, for at most 64 rows. Step 10 uses record 0 for entry times and record 1 for bypass
// cycles. Step 11 packs six option series as bitmaps keyed by each input's _ID rather than its
// row, and carries the line adaptation values from byte 48 in units of ten. The contact-type
// series is read and written only for models 1..7.
constexpr int kMaxInputs = 64;
// The cap keeps the adaptation bytes clear of the series bytes: the last series starts at 40 and
// reaches at most byte 47.
constexpr int kAdaptationRows = 16; // bytes 48..63

Table& inputs(Database& db)
{
    return db.table(u"CDSet_Ingressi");
}

// --- Step 10: one byte per input, record 0 entry time, record 1 bypass cycles --------------------------

const char16_t* timingField(int record)
{
    return record == 0 ? u"_TimeInIngresso" : u"_CicliEsclusione";
}

// Records other than 0 and 1 are accepted and change nothing. Rows past 64 are ignored, so each
// row reads the byte at its position, whatever its _ID.
bool readTiming(CodecContext& ctx, int record, const QByteArray& reply)
{
    if (record < 0 || record > 1)
        return true;
    Table& in = inputs(ctx.db);
    for (int pos = 0, n = qMin(in.count(), kMaxInputs); pos < n; ++pos)
        if (!in.setValue(pos, timingField(record), int(byteAt(reply, pos))))
            return false;
    return true;
}

bool writeTiming(CodecContext& ctx, int record, QByteArray& data)
{
    if (record < 0 || record > 1)
        return true;
    Table& in = inputs(ctx.db);
    for (int pos = 0, n = qMin(in.count(), kMaxInputs); pos < n; ++pos)
        codec::putByte(data, pos, in.intValue(pos, timingField(record)));
    return true;
}

// --- Step 11: option bit series and line adaptation ---------------------------------------------------

struct BitSeries {
    const char16_t* field;
    int base;
};
constexpr BitSeries kSeries[] = {
    {u"_BloccoEx", 0}, {u"_Test", 8}, {u"_BuzzTast", 16}, {u"_AutoEx", 24}, {u"_TipoNc", 32}, {u"_Reinclusion", 40},
};

bool isContactType(const BitSeries& s)
{
    return s.base == 32;
}

bool isKnownModel(int model)
{
    return model >= 1 && model <= 7;
}

const QString kNormallyClosed = QStringLiteral("N.C.");
const QString kNormallyOpen = QStringLiteral("N.O.");

// Each series is a row bitmap: the input with _ID n is bit (n-1) mod 8 of byte base + (n-1) div 8.
bool readOptions(CodecContext& ctx, const QByteArray& reply)
{
    Table& in = inputs(ctx.db);
    const bool known = isKnownModel(ctx.model);
    for (int pos = 0, n = in.count(); pos < n; ++pos) {
        const int id = codec::idAt(in, pos);
        if (id < 1 || id > kMaxInputs)
            continue;
        // For example, _ID 11 gives offset 1 and mask 0x04, so its _Test bit is bit 2 of byte 9.
        const int offset = (id - 1) / 8, mask = 1 << ((id - 1) % 8);
        for (const BitSeries& s : kSeries) {
            const bool set = byteAt(reply, s.base + offset) & mask;
            QVariant value = set;
            if (isContactType(s)) {
                // For an unknown model the contact type is skipped, and the field keeps its old
                // text.
                if (!known)
                    continue;
                value = set ? kNormallyOpen : kNormallyClosed;
            }
            if (!in.setValue(pos, s.field, value))
                return false;
        }
    }
    Table& adaptation = ctx.db.table(u"CDSet_Adattamento");
    // The byte is read as signed and scaled by ten, so 0xFB reads as -5 and is stored as -50.
    for (int pos = 0, n = qMin(adaptation.count(), kAdaptationRows); pos < n; ++pos)
        if (!adaptation.setValue(pos, u"_Adattamento", 10 * int(qint8(byteAt(reply, 48 + pos)))))
            return false;
    return true;
}

// A 32-byte block (unknown model) has room for the first four series only; the rest is left out.
bool writeOptions(CodecContext& ctx, QByteArray& data)
{
    Table& in = inputs(ctx.db);
    const bool known = isKnownModel(ctx.model);
    for (int pos = 0, n = in.count(); pos < n; ++pos) {
        const int id = codec::idAt(in, pos);
        if (id < 1 || id > kMaxInputs)
            continue;
        const int offset = (id - 1) / 8, mask = 1 << ((id - 1) % 8);
        for (const BitSeries& s : kSeries) {
            // A _TipoNc bit is set only for a known model whose text is exactly N.O.; any other
            // text leaves the bit clear.
            const bool set = isContactType(s) ? known && in.text(pos, s.field) == kNormallyOpen
                                              : in.boolValue(pos, s.field);
            if (set)
                codec::putByte(data, s.base + offset, byteAt(data, s.base + offset) | mask);
        }
    }
    Table& adaptation = ctx.db.table(u"CDSet_Adattamento");
    // Integer division truncates toward zero, so -55 is sent as -5 and reads back as -50.
    for (int pos = 0, n = qMin(adaptation.count(), kAdaptationRows); pos < n; ++pos)
        codec::putByte(data, 48 + pos, adaptation.intValue(pos, u"_Adattamento") / 10);
    return true;
}

// --- Step 12: alarm pulse counts ----------------------------------------------------------------------

bool readPulses(CodecContext& ctx, const QByteArray& reply)
{
    Table& in = inputs(ctx.db);
    for (int pos = 0, n = qMin(in.count(), kMaxInputs); pos < n; ++pos)
        if (!in.setValue(pos, u"_ImpulsiIngresso", int(byteAt(reply, pos))))
            return false;
    return true;
}

bool writePulses(CodecContext& ctx, QByteArray& data)
{
    // Bytes 0..31 without an input go as 1, the rest as 0.
    codec::fill(data, 0, 31, 1);
    Table& in = inputs(ctx.db);
    // Each row up to 64 then overwrites its own byte, so only bytes without an input keep the
    // filler.
    for (int pos = 0, n = qMin(in.count(), kMaxInputs); pos < n; ++pos)
        codec::putByte(data, pos, in.intValue(pos, u"_ImpulsiIngresso"));
    return true;
}

} // namespace

void addInputTimingCodecs(StepCodecTable& t)
{
    t[10].encode = writeTiming;
    t[10].decode = readTiming;
    // Steps 11 and 12 ignore the record number, so every record is handled as the same single
    // block.
    t[11].encode = [](CodecContext& ctx, int, QByteArray& data) { return writeOptions(ctx, data); };
    t[11].decode = [](CodecContext& ctx, int, const QByteArray& reply) { return readOptions(ctx, reply); };
    t[12].encode = [](CodecContext& ctx, int, QByteArray& data) { return writePulses(ctx, data); };
    t[12].decode = [](CodecContext& ctx, int, const QByteArray& reply) { return readPulses(ctx, reply); };
}

} // namespace qor
