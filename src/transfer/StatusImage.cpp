/*
 * Turns the panel's 448-byte status image into the decoded form: input and output lamps from bit
 * maps, GSM, credit and version text, power and tamper bits from bytes 58..60, then a state byte
 * and a level byte per wireless device. StatusImage::storeRecord copies each record into raw and,
 * when the last record arrives, calls decode, which replaces decoded in one assignment and counts
 * the cycle.
 */
#include "transfer/StatusImage.h"

#include "transfer/BlockEncodings.h"

namespace qor {

namespace {

// An index outside the image reads as 0, so a short image decodes as if zero-filled.
quint8 at(const QByteArray& b, int i)
{
    return i >= 0 && i < b.size() ? quint8(b[i]) : 0;
}

LevelValue percent(int v)
{
    return {v, QString::number(v) + u'%'};
}

LevelValue unknownLevel()
{
    return {0, QStringLiteral("??")};
}

void decode433(quint8 state, quint8 level, Radio433Status& d)
{
    // A state byte of 0xFF marks an empty slot; its levels are still decoded from the level byte.
    d.enrolled = state != 0xFF;
    if (state == 0xFF) {
        d.tamper = d.supervision = false;
        d.contacts.fill(false);
    } else {
        d.tamper = state & 0x80;
        d.supervision = state & 0x40;
        for (int k = 0; k < 5; ++k)
            d.contacts[size_t(k)] = state & (1 << k);
    }
    d.battery = levelLowHalf(level);
    d.signal = levelHighHalf(level);
}

void decode868State(quint8 s, Radio868Status& d)
{
    if (s == 0xFF) {
        d.flags.fill(true);
        return;
    }
    // Flag k comes from bit bits[k] and is set when that bit is clear: flag 0 from bit 7, flag 1
    // from bit 6, flags 2..6 from bits 0..4.
    static constexpr int bits[7] = {7, 6, 0, 1, 2, 3, 4};
    for (int k = 0; k < 7; ++k)
        d.flags[size_t(k)] = !(s & (1 << bits[k]));
}

void decode868Level(quint8 v, Radio868Status& d)
{
    d.battery = levelLowHalf(v).value;
    d.signal = levelHighHalf(v).value;
}

} // namespace

LevelValue levelLowHalf(quint8 v)
{
    const int n = v & 0x0F;
    if (n <= 8)
        return percent((n + 1) * 10);
    if (n <= 10)
        return percent(100);
    return unknownLevel();
}

LevelValue levelHighHalf(quint8 v)
{
    // Any byte of 176 or more has a high half of 11..15 and reads as unknown; for example 0x35
    // gives 30% and 0xA0 gives 100%.
    if (v > 175)
        return unknownLevel();
    const int h = v >> 4;
    if (h == 0)
        return unknownLevel();
    return percent(h * 10);
}

StatusDecoded decodeStatus(const QByteArray& img)
{
    StatusDecoded d;
    // Input i is bit i % 8 of byte i / 8: input 10 is bit 2 of byte 1.
    for (int i = 0; i < 64; ++i)
        d.inputs[size_t(i)] = at(img, i / 8) & (1 << (i % 8));
    for (int i = 0; i < 16; ++i)
        d.outputs[size_t(i)] = at(img, 8 + i / 8) & (1 << (i % 8));
    d.outputs[16] = at(img, 10) & 0x01;

    // Zero bytes are padding, not text: they would show as boxes.
    d.gsmOperator = paddedText(img, 11, 33);
    // The credit's currency is the euro: the sign was once written as U+0402, whose byte in the Cyrillic
    // code page is the euro sign's in the Baltic one the panel's users read; shown as it is, it read as "Ђ".
    d.gsmCredit = paddedText(img, 44, 6) + u' ' + QChar(0x20AC);
    d.firmware = paddedText(img, 50, 4);
    d.hardware = paddedText(img, 54, 4);
    d.versionLine = QStringLiteral("Ver. FW: ") + d.firmware + QStringLiteral(" HW: ") + d.hardware;

    const quint8 power = at(img, 58);
    d.gsmLevel = power & 0x07;
    // For example a GSM level of 4 gives a gauge of 100.
    d.gsmGauge = d.gsmLevel * 25;
    d.mainsLamp = power & 0x08;
    d.batteryLevel = (power >> 4) & 0x07;
    d.batteryGauge = d.batteryLevel * 20;

    const quint8 tampers = at(img, 59);
    d.panelTamper = tampers & 0x01;
    d.lineTamper = tampers & 0x02;
    d.moduleTamper = tampers & 0x04;
    d.panelModelId = at(img, 60) & 0x0F;

    // 433 MHz state bytes sit at 64..127 and level bytes at 128..191, one of each per device.
    for (int k = 0; k < 64; ++k)
        decode433(at(img, 64 + k), at(img, 128 + k), d.radio433[size_t(k)]);

    // The 868 MHz bytes come in two halves 56 bytes apart: the first holds sirens 0..3, devices
    // 0..31 and remotes 0..19, the second the rest.
    for (int k = 0; k < 4; ++k) {
        decode868State(at(img, 212 + k), d.sirens868[size_t(k)]);
        decode868State(at(img, 268 + k), d.sirens868[size_t(k + 4)]);
        decode868Level(at(img, 340 + k), d.sirens868[size_t(k)]);
        decode868Level(at(img, 396 + k), d.sirens868[size_t(k + 4)]);
    }
    for (int k = 0; k < 32; ++k) {
        decode868State(at(img, 216 + k), d.devices868[size_t(k)]);
        decode868State(at(img, 272 + k), d.devices868[size_t(k + 32)]);
        decode868Level(at(img, 344 + k), d.devices868[size_t(k)]);
        decode868Level(at(img, 400 + k), d.devices868[size_t(k + 32)]);
    }
    for (int k = 0; k < 20; ++k) {
        decode868Level(at(img, 320 + k), d.remotes868[size_t(k)]);
        decode868Level(at(img, 376 + k), d.remotes868[size_t(k + 20)]);
    }
    return d;
}

bool StatusImage::storeRecord(int record, const QByteArray& reply)
{
    if (record < 0 || record >= kRecords)
        return false;
    // A reply shorter than 64 bytes is padded with zeros; bytes past 64 are ignored.
    const int n = int(qMin<qsizetype>(kRecordSize, reply.size()));
    for (int i = 0; i < kRecordSize; ++i)
        raw[record * kRecordSize + i] = i < n ? reply[i] : '\0';
    // Decoding uses whatever raw holds then, including records kept from an earlier cycle.
    if (record == kRecords - 1)
        decode();
    return true;
}

void StatusImage::decode()
{
    decoded = decodeStatus(raw);
    ++completeCycles;
}

int statusModelId(const StatusImage& image)
{
    // Reads raw, so it reflects records stored in the current cycle before they are decoded.
    return at(image.raw, 60) & 0x0F;
}

} // namespace qor
