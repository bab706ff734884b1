// Telephone number and system event blocks, steps 30..32: the phone book's numbers and prefixes, the
// call options with the dialling parameters, and how each system event notifies each phone.

#include "data/Database.h"
#include "data/ValueLists.h"
#include "transfer/CodecRows.h"
#include "transfer/PhoneNumberBlock.h"
#include "transfer/StepCodec.h"

#include <cstring>

namespace qor {

namespace codec {

namespace {

// Eight phones of 16 number bytes fill records 0 and 1, four per 64-byte record; the prefixes
// start at byte 128 of the gathered block, which is record 2.
constexpr int kPhones = 8;
constexpr int kNumberBytes = 16;
constexpr int kPrefixOffset = 128;

bool isDigit(quint8 b) { return b >= '0' && b <= '9'; }

} // namespace

void encodePhoneNumbers(const Table& t, int record, QByteArray& d)
{
    if (record < 2) {
        // Record r holds rows 4r..4r+3, row p at byte 16*(p%4), cut to 16 Latin-1 bytes; row 5
        // goes to bytes 16..31 of record 1.
        for (int pos = 4 * record, end = qMin(4 * record + 4, t.count()); pos < end; ++pos) {
            const QByteArray number = t.text(pos, u"_Tel").toLatin1().left(kNumberBytes);
            for (int k = 0; k < number.size(); ++k)
                putByte(d, kNumberBytes * (pos % 4) + k, number[k]);
        }
        return;
    }
    if (record != 2)
        return;
    for (int pos = 0, n = qMin(t.count(), kPhones); pos < n; ++pos) {
        const QByteArray pstn = t.text(pos, u"_PrefixPSTN").toLatin1();
        const QByteArray gsm = t.text(pos, u"_PrefixGSM").toLatin1();
        // Byte 4p is the PSTN prefix's first character, or 0 when it is empty. An empty GSM prefix
        // leaves bytes 4p+1..4p+3 as they came in, and "61" goes as '6', '1', blank.
        putByte(d, 4 * pos, pstn.isEmpty() ? 0 : pstn[0]);
        if (gsm.isEmpty())
            continue;
        // A position past the prefix, or one holding a sign, goes as a blank.
        for (int k = 0; k < 3; ++k)
            putByte(d, 4 * pos + 1 + k, k < gsm.size() && isDigit(quint8(gsm[k])) ? gsm[k] : ' ');
    }
}

bool decodePhoneNumbers(Table& t, const QByteArray& block)
{
    for (int pos = 0, n = qMin(t.count(), kPhones); pos < n; ++pos) {
        QString number;
        // Only digits and '+' are kept from the 16 bytes, so zero padding and blanks drop out.
        for (int k = 0; k < kNumberBytes; ++k) {
            const quint8 b = byteAt(block, kNumberBytes * pos + k);
            if (isDigit(b) || b == '+')
                number += QChar(b);
        }
        const int prefix = kPrefixOffset + 4 * pos;
        const quint8 pstn = byteAt(block, prefix);
        QString gsm;
        // The GSM prefix keeps only the digits of its three bytes, so the blanks written for short
        // prefixes drop out; a zero PSTN byte reads as an empty prefix.
        for (int k = 1; k <= 3; ++k)
            if (isDigit(byteAt(block, prefix + k)))
                gsm += QChar(byteAt(block, prefix + k));
        if (!setField(t, pos, u"_Tel", number)
            || !setField(t, pos, u"_PrefixPSTN", pstn ? QString(QChar(pstn)) : QString())
            || !setField(t, pos, u"_PrefixGSM", gsm))
            return false;
    }
    return true;
}

} // namespace codec

namespace {

using namespace codec;

Table& phones(CodecContext& ctx) { return ctx.db.table(u"CDSet_Phone"); }

// ---- step 30: numbers and prefixes

bool encodeNumbers(CodecContext& ctx, int record, QByteArray& d)
{
    encodePhoneNumbers(phones(ctx), record, d);
    return true;
}

bool decodeNumbers(CodecContext& ctx, int record, const QByteArray& r)
{
    gatherRecord(ctx.blockImage, record, r);
    // Earlier records only gather and return true. The table is set when the last record arrives,
    // from the records gathered into ctx.blockImage, so records 0 and 1 must come before it.
    return record != kPhoneNumberRecords - 1 || decodePhoneNumbers(phones(ctx), ctx.blockImage);
}

// ---- step 31: call options per phone, dialling parameters, and the programmed phones as one byte

const char16_t* const kCallFlags[] = {u"_ConfermaRisposta", u"_AccessoDiretto", u"_ResetAutomatico"};
const char16_t* const kDialling[] = {u"_NumTentativiChiamate", u"_TempoTentativiChiamate",
                                     u"_RipetizioneMessaggio", u"_AttesaRisposta"};

bool encodeCallOptions(CodecContext& ctx, int, QByteArray& d)
{
    Table& t = phones(ctx);
    for (int pos = 0, n = qMin(t.count(), 8); pos < n; ++pos) {
        quint8 bits = 0;
        // Bit k of byte p is call flag k; with the first and third flags set, the byte is 5.
        for (int k = 0; k < 3; ++k)
            if (t.boolValue(pos, kCallFlags[k]))
                bits |= quint8(1u << k);
        putByte(d, pos, bits);
    }
    putByte(d, 12, packRowFlags(t, u"_TelProg"));
    Table& par = ctx.db.table(u"CDSet_ParVari");
    // Bytes 8..11 carry the dialling parameters from the first row of CDSet_ParVari, and stay as
    // they came in when that table is empty.
    if (par.count() > 0)
        for (int k = 0; k < 4; ++k)
            putByte(d, 8 + k, par.intValue(0, kDialling[k]));
    return true;
}

bool decodeCallOptions(CodecContext& ctx, int, const QByteArray& r)
{
    Table& t = phones(ctx);
    for (int pos = 0, n = qMin(t.count(), 8); pos < n; ++pos)
        for (int k = 0; k < 3; ++k)
            if (!setField(t, pos, kCallFlags[k], ((byteAt(r, pos) >> k) & 1) != 0))
                return false;
    // Any field the table refuses ends the decode with false, keeping the fields set so far.
    if (!unpackRowFlags(t, u"_TelProg", byteAt(r, 12)))
        return false;
    Table& par = ctx.db.table(u"CDSet_ParVari");
    if (par.count() > 0)
        for (int k = 0; k < 4; ++k)
            if (!setField(par, 0, kDialling[k], byteAt(r, 8 + k)))
                return false;
    return true;
}

// ---- step 32: notification kind of each system event for each phone, 8 events per record

constexpr int kEventRecords = 3;
// 24 events are three records of eight.
constexpr int kEvents = 24;
constexpr char kNotifyCodes[] = "-SVT"; // at the positions of V13

bool encodeSystemEvents(CodecContext& ctx, int record, QByteArray& d)
{
    Table& t = ctx.db.table(u"CDSet_Eventi_Sistema");
    const ValueList& kinds = valueList(13);
    // The whole record starts as '-', so events past the table's end and kinds outside the first
    // four read '-'.
    fill(d, 0, int(d.size()) - 1, '-');
    for (int pos = 8 * record, end = qMin(8 * record + 8, t.count()); pos < end; ++pos)
        for (int n = 1; n <= 8; ++n) {
            const int at = kinds.indexOf(t.text(pos, QStringLiteral("_Tel%1").arg(n)));
            // Row p, phone n goes to byte 8*(p%8)+n-1: in record 1, the third phone of row 10 is
            // byte 18.
            putByte(d, 8 * (pos % 8) + n - 1, at >= 0 && at < 4 ? kNotifyCodes[at] : '-');
        }
    return true;
}

bool decodeSystemEvents(CodecContext& ctx, int record, const QByteArray& r)
{
    gatherRecord(ctx.blockImage, record, r);
    if (record != kEventRecords - 1)
        return true;
    Table& t = ctx.db.table(u"CDSet_Eventi_Sistema");
    const ValueList& kinds = valueList(13);
    for (int pos = 0, end = qMin(t.count(), kEvents); pos < end; ++pos)
        for (int n = 1; n <= 8; ++n) {
            const quint8 b = byteAt(ctx.blockImage, 8 * pos + n - 1);
            // A zero byte is kept out of strchr, which would match the string's terminator and
            // give index 4; bytes not among the codes leave the field as it was.
            const char* code = b ? std::strchr(kNotifyCodes, b) : nullptr;
            if (code && !setField(t, pos, QStringLiteral("_Tel%1").arg(n), kinds.textAt(int(code - kNotifyCodes))))
                return false;
        }
    return true;
}

} // namespace

void addPhoneCodecs(StepCodecTable& t)
{
    t[30] = {encodeNumbers, decodeNumbers};
    t[31] = {encodeCallOptions, decodeCallOptions};
    t[32] = {encodeSystemEvents, decodeSystemEvents};
}

} // namespace qor
