#include "transfer/RadioDeviceBlocks.h"

#include "data/Database.h"
#include "transfer/BlockEncodings.h"
#include "transfer/CodecRows.h"

namespace qor::codec
{

namespace
{

constexpr int kRecordBytes = 64;
constexpr int kNameBytes = 16;
constexpr int kNamesPerRecord = 4;
constexpr int kInputBytes = 8;
constexpr int kInputsPerRecord = 8;
constexpr int kMaxInput = 64;

// Rows a gathered block holds: its bytes over the bytes of one row.
constexpr int rowsOf(int records, int bytesPerRow)
{
    return records * kRecordBytes / bytesPerRow;
}

// Record p of a names block: the devices with _ID 4p+1..4p+4, the k-th of them in entry k, each as its
// characters (at most 16) and one zero byte when shorter.
void encodeNames(const Table& devices, int record, QByteArray& d)
{
    const int first = kNamesPerRecord * record + 1;
    const std::vector<int> rows = positionsInIdRange(devices, first, first + kNamesPerRecord - 1);
    for (size_t k = 0; k < rows.size() && k < size_t(kNamesPerRecord); ++k) {
        const QByteArray name = devices.text(rows[k], u"_Nome").toLatin1().left(kNameBytes);
        const int at = kNameBytes * int(k);
        for (int i = 0; i < name.size(); ++i)
            putByte(d, at + i, name[i]);
        if (name.size() < kNameBytes)
            putByte(d, at + int(name.size()), 0);
    }
}

// _Nome of device row i from the nonzero bytes of entry i, for the rows the block holds.
bool decodeNames(Table& devices, const QByteArray& block, int rows)
{
    for (int pos = 0, n = qMin(devices.count(), rows); pos < n; ++pos)
        if (!setField(devices, pos, u"_Nome", paddedText(block, kNameBytes * pos, kNameBytes)))
            return false;
    return true;
}

// _Tipo of the device with _ID n from block byte n-1 (0 for 10 or more), _NomeDevice from the type
// names; a byte of 0 clears the first `clearInputs` input texts.
bool decodeTypes(Table& devices, const QByteArray& block, int ids, const char* const* typeNames,
                 int clearInputs)
{
    for (int pos = 0, n = devices.count(); pos < n; ++pos) {
        const int id = idAt(devices, pos);
        if (id < 1 || id > ids)
            continue;
        const quint8 b = byteAt(block, id - 1);
        const int type = b >= 10 ? 0 : b;
        if (!setField(devices, pos, u"_Tipo", type) ||
            !setField(devices, pos, u"_NomeDevice", QString::fromLatin1(typeNames[type])))
            return false;
        if (b != 0)
            continue; // only an empty slot loses its input texts
        for (int k = 1; k <= clearInputs; ++k)
            if (!setField(devices, pos, QStringLiteral("_Input%1").arg(k), QVariant()))
                return false;
    }
    return true;
}

// _Segnale (high 4 bits) and _Batt (low 4 bits) of device row i from block byte i-1.
bool decodeLevels(Table& devices, const QByteArray& block, int rows)
{
    for (int pos = 0, n = qMin(devices.count(), rows); pos < n; ++pos) {
        const quint8 b = byteAt(block, pos);
        if (!setField(devices, pos, u"_Segnale", b >> 4) || !setField(devices, pos, u"_Batt", b & 0x0F))
            return false;
    }
    return true;
}

// Record p of an inputs block: the devices with _ID 8p+1..8p+8, the k-th of them in entry k, _In1.._In5.
void encodeInputs(const Table& devices, int record, QByteArray& d)
{
    const int first = kInputsPerRecord * record + 1;
    const std::vector<int> rows = positionsInIdRange(devices, first, first + kInputsPerRecord - 1);
    for (size_t k = 0; k < rows.size() && k < size_t(kInputsPerRecord); ++k)
        for (int c = 1; c <= 5; ++c)
            putByte(d, kInputBytes * int(k) + c - 1,
                    devices.intValue(rows[k], QStringLiteral("_In%1").arg(c)));
}

// _In1.._In5 of device row i from its entry; _Input<k> becomes "ZONA n (name)" when a wireless input
// numbered n exists.
bool decodeInputs(Table& devices, Table& zones, const QByteArray& block, int rows,
                  const RadioInputNaming& naming)
{
    for (int pos = 0, n = qMin(devices.count(), rows); pos < n; ++pos) {
        const int type = devices.intValue(pos, u"_Tipo");
        for (int c = 1; c <= 5; ++c) {
            const int input = byteAt(block, kInputBytes * pos + c - 1);
            if (!setField(devices, pos, QStringLiteral("_In%1").arg(c), input))
                return false;
            const QString textField = QStringLiteral("_Input%1").arg(c);
            QVariant text;
            if (input >= 1 && input <= kMaxInput) {
                if (zones.findById(input) < 0)
                    continue; // no such wireless input: the text stays
                text = QStringLiteral("ZONA %1 (%2)").arg(input).arg(naming.inputName(type, c - 1));
            } else if (!naming.clearWhenOutOfRange) {
                continue;
            }
            if (!setField(devices, pos, textField, text))
                return false;
        }
    }
    return true;
}

} // namespace

bool sendZeros(CodecContext&, int, QByteArray&)
{
    return true;
}

void addRadioDeviceCodecs(StepCodecTable& t, int firstStep, const RadioBand& band)
{
    const RadioBand* b = &band;
    auto devices = [b](CodecContext& ctx) -> Table& { return ctx.db.table(b->devices); };
    // Every block is decoded once its last record has been gathered.
    auto complete = [](CodecContext& ctx, int record, const QByteArray& r, int records) {
        gatherRecord(ctx.blockImage, record, r);
        return record == records - 1;
    };

    auto encodeNameRecord = [devices](CodecContext& ctx, int record, QByteArray& d) {
        encodeNames(devices(ctx), record, d);
        return true;
    };
    auto decodeNameBlock = [b, devices, complete](CodecContext& ctx, int record, const QByteArray& r) {
        if (!complete(ctx, record, r, b->nameRecords))
            return true;
        KeepCurrent keep(devices(ctx));
        return decodeNames(devices(ctx), ctx.blockImage, rowsOf(b->nameRecords, kNameBytes));
    };
    auto decodeTypeBlock = [b, devices, complete](CodecContext& ctx, int record, const QByteArray& r) {
        if (!complete(ctx, record, r, b->typeRecords))
            return true;
        KeepCurrent keep(devices(ctx));
        return decodeTypes(devices(ctx), ctx.blockImage, rowsOf(b->typeRecords, 1), b->typeNames,
                           b->clearInputs);
    };
    auto decodeLevelBlock = [b, devices, complete](CodecContext& ctx, int record, const QByteArray& r) {
        if (!complete(ctx, record, r, b->levelRecords))
            return true;
        KeepCurrent keep(devices(ctx));
        return decodeLevels(devices(ctx), ctx.blockImage, rowsOf(b->levelRecords, 1));
    };
    auto encodeInputRecord = [devices](CodecContext& ctx, int record, QByteArray& d) {
        encodeInputs(devices(ctx), record, d);
        return true;
    };
    auto decodeInputBlock = [b, devices, complete](CodecContext& ctx, int record, const QByteArray& r) {
        if (!complete(ctx, record, r, b->inputRecords))
            return true;
        Table& zones = ctx.db.table(u"CDSet_ZoneRadio");
        KeepCurrent keepZones(zones);
        KeepCurrent keep(devices(ctx));
        return decodeInputs(devices(ctx), zones, ctx.blockImage, rowsOf(b->inputRecords, kInputBytes),
                            b->naming);
    };

    const size_t first = size_t(firstStep);
    t[first] = {encodeNameRecord, decodeNameBlock};
    t[first + 1] = {sendZeros, decodeTypeBlock}; // a write never reaches it: nothing is exchanged
    t[first + 2] = {sendZeros, decodeLevelBlock};
    t[first + 3] = {encodeInputRecord, decodeInputBlock};
}

} // namespace qor::codec
