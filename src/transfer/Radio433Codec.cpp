// 433 MHz wireless device blocks, steps 37..41 (CDSet_DeviceRadio, 64 devices): names, enrolled types,
// signal and battery levels, the inputs each device's contacts feed, and the supervision byte. Types,
// levels and supervision are the panel's to report: writing them sends zeros or nothing.

#include "data/Database.h"
#include "transfer/BlockEncodings.h"
#include "transfer/CodecRows.h"
#include "transfer/RadioDeviceBlocks.h"
#include "transfer/StepCodec.h"

namespace qor
{

namespace codec
{

void encodeRadioNames(const Table& devices, int record, QByteArray& d)
{
    const int first = kRadioNamesPerRecord * record + 1;
    const std::vector<int> rows = positionsInIdRange(devices, first, first + kRadioNamesPerRecord - 1);
    for (size_t k = 0; k < rows.size() && k < size_t(kRadioNamesPerRecord); ++k) {
        const QByteArray name = devices.text(rows[k], u"_Nome").toLatin1().left(kRadioNameBytes);
        const int at = kRadioNameBytes * int(k);
        for (int i = 0; i < name.size(); ++i)
            putByte(d, at + i, name[i]);
        if (name.size() < kRadioNameBytes)
            putByte(d, at + int(name.size()), 0);
    }
}

bool decodeRadioNames(Table& devices, const QByteArray& block, int rows)
{
    for (int pos = 0, n = qMin(devices.count(), rows); pos < n; ++pos)
        if (!setField(devices, pos, u"_Nome", paddedText(block, kRadioNameBytes * pos, kRadioNameBytes)))
            return false;
    return true;
}

bool decodeRadioTypes(Table& devices, const QByteArray& block, int ids, const char* const (&typeNames)[10],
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

bool decodeRadioLevels(Table& devices, const QByteArray& block, int rows)
{
    for (int pos = 0, n = qMin(devices.count(), rows); pos < n; ++pos) {
        const quint8 b = byteAt(block, pos);
        if (!setField(devices, pos, u"_Segnale", b >> 4) || !setField(devices, pos, u"_Batt", b & 0x0F))
            return false;
    }
    return true;
}

void encodeRadioInputs(const Table& devices, int record, QByteArray& d)
{
    const int first = kRadioInputsPerRecord * record + 1;
    const std::vector<int> rows = positionsInIdRange(devices, first, first + kRadioInputsPerRecord - 1);
    for (size_t k = 0; k < rows.size() && k < size_t(kRadioInputsPerRecord); ++k)
        for (int c = 1; c <= 5; ++c)
            putByte(d, kRadioInputBytes * int(k) + c - 1,
                    devices.intValue(rows[k], QStringLiteral("_In%1").arg(c)));
}

bool decodeRadioInputs(Table& devices, Table& zones, const QByteArray& block, int rows,
                       const RadioInputNaming& naming)
{
    for (int pos = 0, n = qMin(devices.count(), rows); pos < n; ++pos) {
        const int type = devices.intValue(pos, u"_Tipo");
        for (int c = 1; c <= 5; ++c) {
            const int input = byteAt(block, kRadioInputBytes * pos + c - 1);
            if (!setField(devices, pos, QStringLiteral("_In%1").arg(c), input))
                return false;
            const QString textField = QStringLiteral("_Input%1").arg(c);
            QVariant text;
            if (input >= 1 && input <= kRadioMaxInput) {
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

} // namespace codec

namespace
{

using namespace codec;

constexpr int kDevices = 64;
constexpr int kNameRecords = 16;
constexpr int kInputRecords = 8;

const char* const kTypeNames[10] = {"----", "JARO", "KEMP",         "LUND", "MORA",
                                    "NIVA", "OSKA", "BELAIDE PELT", "RUNO", "Nezinomas irenginys"};

Table& devices(CodecContext& ctx)
{
    return ctx.db.table(u"CDSet_DeviceRadio");
}

bool sendZeros(CodecContext&, int, QByteArray&)
{
    return true;
} // the panel's own readings

// ---- step 37: names

bool encodeNames(CodecContext& ctx, int record, QByteArray& d)
{
    encodeRadioNames(devices(ctx), record, d);
    return true;
}

bool decodeNames(CodecContext& ctx, int record, const QByteArray& r)
{
    gatherRecord(ctx.blockImage, record, r);
    if (record != kNameRecords - 1)
        return true;
    KeepCurrent keep(devices(ctx));
    return decodeRadioNames(devices(ctx), ctx.blockImage, kDevices);
}

// ---- step 38: enrolled types (a write exchanges nothing)

bool decodeTypes(CodecContext& ctx, int, const QByteArray& r)
{
    KeepCurrent keep(devices(ctx));
    return decodeRadioTypes(devices(ctx), r, kDevices, kTypeNames, 5);
}

// ---- step 39: levels

bool decodeLevels(CodecContext& ctx, int, const QByteArray& r)
{
    KeepCurrent keep(devices(ctx));
    return decodeRadioLevels(devices(ctx), r, kDevices);
}

// ---- step 40: inputs of the device contacts

bool encodeInputs(CodecContext& ctx, int record, QByteArray& d)
{
    encodeRadioInputs(devices(ctx), record, d);
    return true;
}

bool decodeInputs(CodecContext& ctx, int record, const QByteArray& r)
{
    gatherRecord(ctx.blockImage, record, r);
    if (record != kInputRecords - 1)
        return true;
    Table& zones = ctx.db.table(u"CDSet_ZoneRadio");
    KeepCurrent keepZones(zones);
    KeepCurrent keep(devices(ctx));
    return decodeRadioInputs(devices(ctx), zones, ctx.blockImage, kDevices, {InputNameOfType433, false});
}

// ---- step 41: supervision

bool decodeSupervision(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = devices(ctx);
    KeepCurrent keep(t);
    for (int pos = 0, n = qMin(t.count(), kDevices); pos < n; ++pos)
        if (!setField(t, pos, u"_Supervisione", int(byteAt(r, pos))))
            return false;
    return true;
}

} // namespace

void addRadio433Codecs(StepCodecTable& t)
{
    t[37] = {encodeNames, decodeNames};
    t[38] = {sendZeros, decodeTypes}; // a write never reaches it: nothing is exchanged
    t[39] = {sendZeros, decodeLevels};
    t[40] = {encodeInputs, decodeInputs};
    t[41] = {sendZeros, decodeSupervision};
}

} // namespace qor
