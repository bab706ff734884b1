// 868 MHz wireless device blocks, steps 57..62 (CDSet_DeviceRadio800, 112 devices): names, enrolled
// types, levels and contact inputs as the 433 MHz blocks over longer tables, the radio identifiers, and
// the remote-control settings as 30 columns of one byte per device.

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

constexpr int kSettingRecords = 60;
constexpr int kColumnBytes = 128; // one byte per device, two records per column
constexpr int kHalfColumn = 64;
constexpr int kRadioIdBytes = 10;
constexpr int kIdsPerRecord = 4;

const char* const kTypeNames[10] = {"",     "ALVO", "BRIN", "CADO", "DORL",
                                    "ESKO", "FENN", "GUNA", "HALD", "ISKO"};

// Steps 57..60: 28 records of names, two of types, two of levels, 14 of inputs.
const RadioBand kBand{u"CDSet_DeviceRadio800", 28, 2, 2, 14, kTypeNames, 3, {InputNameOfType800, true}};

Table& devices(CodecContext& ctx)
{
    return ctx.db.table(kBand.devices);
}

// ---- step 61: radio identifiers, four 10-byte entries per record, each record taken as it arrives

bool encodeRadioIds(CodecContext& ctx, int record, QByteArray& d)
{
    const Table& t = devices(ctx);
    const int first = kIdsPerRecord * record + 1;
    const std::vector<int> rows = positionsInIdRange(t, first, first + kIdsPerRecord - 1);
    // A 10-character identifier's zero byte falls on the next entry, which then writes over it.
    for (size_t k = 0; k < rows.size() && k < size_t(kIdsPerRecord); ++k)
        TextToBytes(d, kRadioIdBytes * int(k), t.text(rows[k], u"_ID_Radio").left(kRadioIdBytes));
    return true;
}

bool decodeRadioIds(CodecContext& ctx, int record, const QByteArray& r)
{
    Table& t = devices(ctx);
    KeepCurrent keep(t);
    for (int k = 0; k < kIdsPerRecord; ++k) {
        const int pos = kIdsPerRecord * record + k;
        if (pos >= t.count())
            break;
        if (!setField(t, pos, u"_ID_Radio", TextFromBytes(r, kRadioIdBytes * k, kRadioIdBytes)))
            return false;
    }
    return true;
}

// ---- step 62: remote-control settings, column c holding one byte per device

enum class Column : quint8 { U8, Bit0, Bits };

struct SettingColumn {
    Column kind;
    const char16_t* field; // the field, or the prefix of a numbered series of flags
    int bits = 0;
};

// clang-format off
const SettingColumn kColumns[30] = {
    {Column::U8, u"_RemCrt_Switch"},  // column 0
    {Column::Bit0, u"_RemCrt_Led"},  // column 1
    {Column::U8, u"_RemCrt_Sensibility"},  // column 2
    {Column::Bit0, u"_RemCrt_TestMode"},  // column 3
    {Column::Bit0, u"_RemCrt_PanicOn"},  // column 4
    {Column::Bit0, u"_RemCrt_PanicOff"},  // column 5
    {Column::U8, u"_RemCrt_User"},  // column 6
    {Column::Bits, u"_RemCrt_T1P", 8},  // column 7
    {Column::Bits, u"_RemCrt_T2P", 8},  // column 8
    {Column::Bits, u"_RemCrt_T3P", 8},  // column 9
    {Column::Bits, u"_RemCrt_T4P", 8},  // column 10
    {Column::U8, u"_RemCrt_ONOFF_PRG1"},  // column 11
    {Column::U8, u"_RemCrt_ONOFF_PRG2"},  // column 12
    {Column::U8, u"_RemCrt_ONOFF_PRG3"},  // column 13
    {Column::U8, u"_RemCrt_ONOFF_PRG4"},  // column 14
    {Column::U8, u"_RemCrt_OutT1"},  // column 15
    {Column::U8, u"_RemCrt_OutT2"},  // column 16
    {Column::U8, u"_RemCrt_OutT3"},  // column 17
    {Column::U8, u"_RemCrt_OutT4"},  // column 18
    {Column::U8, u"_RemCrt_ONOFF_OUT1"},  // column 19
    {Column::U8, u"_RemCrt_ONOFF_OUT2"},  // column 20
    {Column::U8, u"_RemCrt_ONOFF_OUT3"},  // column 21
    {Column::U8, u"_RemCrt_ONOFF_OUT4"},  // column 22
    {Column::Bits, u"_RemCrt_T1_Led", 4},  // column 23
    {Column::Bits, u"_RemCrt_T2_Led", 4},  // column 24
    {Column::Bits, u"_RemCrt_T3_Led", 4},  // column 25
    {Column::Bits, u"_RemCrt_T4_Led", 4},  // column 26
    {Column::Bit0, u"_RemCrt_WakeUp"},  // column 27
    {Column::Bit0, u"_RemCrt_DoubleImp"},  // column 28
    {Column::Bit0, u"_RemCrt_Buzzer"},  // column 29
};
// clang-format on

quint8 columnByte(const Table& t, int pos, const SettingColumn& c)
{
    switch (c.kind) {
    case Column::U8:
        return quint8(t.intValue(pos, c.field));
    case Column::Bit0:
        return t.boolValue(pos, c.field) ? 1 : 0;
    case Column::Bits:
        return flagBits(t, pos, c.field, c.bits);
    }
    return 0;
}

bool setColumn(Table& t, int pos, const SettingColumn& c, quint8 b)
{
    switch (c.kind) {
    case Column::U8:
        return setField(t, pos, c.field, int(b));
    case Column::Bit0:
        return setField(t, pos, c.field, (b & 1) != 0);
    case Column::Bits:
        return setFlagBits(t, pos, c.field, c.bits, b);
    }
    return false;
}

bool encodeSettings(CodecContext& ctx, int record, QByteArray& d)
{
    const Table& t = devices(ctx);
    const SettingColumn& c = kColumns[record / 2];
    // Even records carry rows 1..64 of the column, odd ones the rows from 65 on.
    const int first = record % 2 ? kHalfColumn : 0;
    const int last = record % 2 ? t.count() : qMin(t.count(), kHalfColumn);
    for (int pos = first; pos < last; ++pos)
        putByte(d, pos - first, columnByte(t, pos, c));
    return true;
}

bool decodeSettings(CodecContext& ctx, int record, const QByteArray& r)
{
    gatherRecord(ctx.blockImage, record, r);
    if (record != kSettingRecords - 1)
        return true;
    Table& t = devices(ctx);
    KeepCurrent keep(t);
    for (int pos = 0, n = qMin(t.count(), kColumnBytes); pos < n; ++pos)
        for (int c = 0; c < int(std::size(kColumns)); ++c)
            if (!setColumn(t, pos, kColumns[c], byteAt(ctx.blockImage, kColumnBytes * c + pos)))
                return false;
    return true;
}

} // namespace

void addRadio868Codecs(StepCodecTable& t)
{
    addRadioDeviceCodecs(t, 57, kBand);
    t[61] = {encodeRadioIds, decodeRadioIds};
    t[62] = {encodeSettings, decodeSettings};
}

} // namespace qor
