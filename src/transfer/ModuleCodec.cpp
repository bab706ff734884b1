// Step 2: which expansion modules, keypads and readers exist, their buzzer and LED options (record 0)
// and the two macro keys of every keypad (record 1).

#include "data/Database.h"
#include "transfer/BlockEncodings.h"
#include "transfer/CodecRows.h"
#include "transfer/StepCodec.h"

namespace qor {

namespace {

using codec::byteAt;
using codec::KeepCurrent;

bool isKnownModel(int model)
{
    return model >= 1 && model <= 7;
}

QString numbered(QStringView prefix, int k)
{
    return prefix.toString() + QString::number(k);
}

// Where each module table keeps its enable bits in record 0.
struct EnableByte {
    const char16_t* table;
    int offset;
};
constexpr EnableByte kEnableBytes[] = {
    {u"CDSet_ExpIngressi", 3}, {u"CDSet_ExpIP", 4},     {u"CDSet_ExpUscite", 7},
    {u"CDSet_Tastiere", 11},   {u"CDSet_Prese", 19},    {u"CDSet_ExpRadio", 27},
};

// The buzzer options of row pos (0..7): odd rows (from 1) use the high half of their byte, even rows
// the low half; bit k of the half is _Sound(k+1).
int soundShift(int pos)
{
    return pos % 2 == 0 ? 4 : 0;
}

bool readEnables(Table& t, quint8 bits)
{
    for (int pos = 0, n = qMin(t.count(), 8); pos < n; ++pos)
        if (!t.setValue(pos, u"_Enable", bool(bits & (1 << pos))))
            return false;
    return true;
}

quint8 writeEnables(const Table& t)
{
    quint8 bits = 0;
    for (int pos = 0, n = qMin(t.count(), 8); pos < n; ++pos)
        if (t.boolValue(pos, u"_Enable"))
            bits |= quint8(1 << pos);
    return bits;
}

bool readSounds(Table& t, const QByteArray& rec, int base, int sounds)
{
    for (int pos = 0, n = qMin(t.count(), 8); pos < n; ++pos) {
        const int half = byteAt(rec, base + pos / 2) >> soundShift(pos);
        for (int k = 0; k < sounds; ++k)
            if (!t.setValue(pos, numbered(u"_Sound", k + 1), bool(half & (1 << k))))
                return false;
    }
    return true;
}

void writeSounds(const Table& t, QByteArray& rec, int base, int sounds)
{
    for (int pos = 0, n = qMin(t.count(), 8); pos < n; ++pos)
        for (int k = 0; k < sounds; ++k)
            if (t.boolValue(pos, numbered(u"_Sound", k + 1)))
                rec[base + pos / 2] = char(byteAt(rec, base + pos / 2) | (1 << (k + soundShift(pos))));
}

// Reader p's LED rows: bytes 28+4p .. 31+4p hold _Led1.._Led4, bit r for LED row r+1.
bool readLeds(Database& db, const QByteArray& rec)
{
    Table& leds = db.table(u"CDSet_Leds");
    Table& readers = db.table(u"CDSet_Prese");
    KeepCurrent keepLeds(leds); // destroyed after the reader is back, so it finds its row again
    KeepCurrent keepReaders(readers);
    for (int p = 0, n = qMin(readers.count(), 8); p < n; ++p) {
        readers.setCurrent(p);
        for (int r = 0, rows = qMin(leds.count(), 8); r < rows; ++r)
            for (int q = 0; q < 4; ++q)
                if (!leds.setValue(r, numbered(u"_Led", q + 1), bool(byteAt(rec, 28 + 4 * p + q) & (1 << r))))
                    return false;
    }
    return true;
}

void writeLeds(Database& db, QByteArray& rec)
{
    Table& leds = db.table(u"CDSet_Leds");
    Table& readers = db.table(u"CDSet_Prese");
    KeepCurrent keepLeds(leds);
    KeepCurrent keepReaders(readers);
    for (int p = 0, n = qMin(readers.count(), 8); p < n; ++p) {
        readers.setCurrent(p);
        for (int r = 0, rows = qMin(leds.count(), 8); r < rows; ++r)
            for (int q = 0; q < 4; ++q)
                if (leds.boolValue(r, numbered(u"_Led", q + 1)))
                    rec[28 + 4 * p + q] = char(byteAt(rec, 28 + 4 * p + q) | (1 << r));
    }
}

bool readModules(CodecContext& ctx, const QByteArray& rec)
{
    Database& db = ctx.db;
    if (isKnownModel(ctx.model) && !readEnables(db.table(u"CDSet_ExpGSM"), byteAt(rec, 0)))
        return false;
    for (const EnableByte& e : kEnableBytes)
        if (!readEnables(db.table(e.table), byteAt(rec, e.offset)))
            return false;
    return readSounds(db.table(u"CDSet_Tastiere"), rec, 12, 4)
        && readSounds(db.table(u"CDSet_Prese"), rec, 20, 3) && readLeds(db, rec);
}

void writeModules(CodecContext& ctx, QByteArray& rec)
{
    Database& db = ctx.db;
    if (isKnownModel(ctx.model))
        rec[0] = char(writeEnables(db.table(u"CDSet_ExpGSM")));
    for (const EnableByte& e : kEnableBytes)
        rec[e.offset] = char(writeEnables(db.table(e.table)));
    writeSounds(db.table(u"CDSet_Tastiere"), rec, 12, 4);
    writeSounds(db.table(u"CDSet_Prese"), rec, 20, 3);
    writeLeds(db, rec);
}

// A macro-key code: 0 none, bit 7 clear an input number, bit 7 set an output number (low 7 bits).
// A number past its table leaves the key as it was.
bool readMacroKey(Database& db, Table& keypads, int pos, QStringView field, quint8 code)
{
    if (code == 0)
        return true;
    Table& source = db.table((code & 0x80) ? QStringView(u"CDSet_Uscite") : QStringView(u"CDSet_Ingressi"));
    const int n = code & 0x7F;
    if (n < 1 || n > source.count())
        return true;
    return keypads.setValue(pos, field, source.text(n - 1, u"_Nome"));
}

bool readMacroKeys(CodecContext& ctx, const QByteArray& rec)
{
    Table& keypads = ctx.db.table(u"CDSet_Tastiere");
    for (int pos = 0, n = qMin(keypads.count(), 32); pos < n; ++pos)
        if (!readMacroKey(ctx.db, keypads, pos, u"_M1", byteAt(rec, 2 * pos))
            || !readMacroKey(ctx.db, keypads, pos, u"_M2", byteAt(rec, 2 * pos + 1)))
            return false;
    return true;
}

void writeMacroKeys(CodecContext& ctx, QByteArray& rec)
{
    Table& keypads = ctx.db.table(u"CDSet_Tastiere");
    for (int pos = 0, n = qMin(keypads.count(), 32); pos < n; ++pos) {
        rec[2 * pos] = char(FindInputOrOutput(ctx.db, keypads.text(pos, u"_M1")));
        rec[2 * pos + 1] = char(FindInputOrOutput(ctx.db, keypads.text(pos, u"_M2")));
    }
}

} // namespace

void addModuleCodecs(StepCodecTable& t)
{
    t[2].encode = [](CodecContext& ctx, int record, QByteArray& data) {
        if (data.size() < 64)
            return false;
        if (record == 0)
            writeModules(ctx, data);
        else if (record == 1)
            writeMacroKeys(ctx, data);
        return true;
    };
    t[2].decode = [](CodecContext& ctx, int record, const QByteArray& reply) {
        if (record == 0)
            return readModules(ctx, reply);
        if (record == 1)
            return readMacroKeys(ctx, reply);
        return true;
    };
}

} // namespace qor
