// Contact ID reporting blocks, steps 33..36 and 49: receiver numbers, account codes and dialling,
// the code of each reportable event, which receivers each event goes to, and the 4+2 format codes
// with each receiver's protocol.

#include "data/Database.h"
#include "transfer/BlockEncodings.h"
#include "transfer/CodecRows.h"
#include "transfer/PhoneNumberBlock.h"
#include "transfer/StepCodec.h"

namespace qor {

namespace {

using namespace codec;

// Converts the Contact ID blocks of steps 33, 34, 35, 36 and 49 between the installation's tables
// and record payloads, and registers each encoder/decoder pair in the step table. Each encoder
// fills one record from the tables. Steps 34 and 49 decode each record straight into fields. Steps
// 33, 35 and 36 copy every reply record into the context's block image and write the tables only
// when their last record is decoded. The flag _IDC_RitardoRipristino in the parameters table is
// carried by both step 34 (record 8) and step 49 (record 5), so whichever step runs last decides
// its value.
Table& receivers(CodecContext& ctx) { return ctx.db.table(u"CDSet_ContactID"); }
Table& reports(CodecContext& ctx) { return ctx.db.table(u"CDSet_ContactID_Eventi"); }
// Gives null when the parameters table has no rows. Step 34 then fails, while step 49 sends 0 or
// skips the flag, so neither reads row 0 of an empty table.
Table* parameters(CodecContext& ctx)
{
    Table& t = ctx.db.table(u"CDSet_ParVari");
    return t.count() > 0 ? &t : nullptr;
}

// ---- step 33: receiver numbers, laid out as the phone book's

bool encodeReceiverNumbers(CodecContext& ctx, int record, QByteArray& d)
{
    encodePhoneNumbers(receivers(ctx), record, d);
    return true;
}

bool decodeReceiverNumbers(CodecContext& ctx, int record, const QByteArray& r)
{
    // Every reply record is copied into the shared block image. Earlier records report success
    // without touching the table; only the last record of the phone-number layout decodes the
    // whole image into the receiver rows.
    gatherRecord(ctx.blockImage, record, r);
    return record != kPhoneNumberRecords - 1 || decodePhoneNumbers(receivers(ctx), ctx.blockImage);
}

// ---- step 34: account codes (record 0) and dialling parameters (record 8); records 1..7 are empty

constexpr int kAccounts = 8;
// Each account takes five bytes: four code characters and a zero separator. Account n starts at
// byte 5*(n-1), so account 3 fills bytes 10..13 with byte 14 zero, and all eight use bytes 0..39.
constexpr int kAccountBytes = 4;
constexpr int kDiallingRecord = 8;

QString accountField(int n) { return QStringLiteral("_ContactID_IDImp%1").arg(n); }

// Accepts the byte range '0'..'F' and '+'. A blank padding byte falls outside it, which is how
// decoding finds the end of a short code.
bool isAccountChar(quint8 b) { return (b >= '0' && b <= 'F') || b == '+'; }

bool encodeAccounts(CodecContext& ctx, int record, QByteArray& d)
{
    if (record == 0) {
        Table& master = ctx.db.master();
        // Account codes live in the current master row. With no current row the record cannot be
        // built, and the step fails.
        const int me = master.current();
        if (me < 0)
            return false;
        for (int n = 1; n <= kAccounts; ++n) {
            // An empty code is four blanks; a short one is completed with blanks, which the reading side
            // stops at, so the code reads back as it was.
            const QByteArray code = master.text(me, accountField(n)).toLatin1().left(kAccountBytes);
            const int at = 5 * (n - 1);
            for (int k = 0; k < kAccountBytes; ++k)
                putByte(d, at + k, k < code.size() ? quint8(code[k]) : ' ');
            putByte(d, at + kAccountBytes, 0);
        }
    } else if (record == kDiallingRecord) {
        // Only bytes 0, 1, 3 and 4 are written for the dialling record; byte 2 is not touched
        // here.
        Table* par = parameters(ctx);
        if (!par)
            return false;
        putByte(d, 0, par->intValue(0, u"_IDC_NumTentativi"));
        putByte(d, 1, par->intValue(0, u"_IDC_Attesa_Risposta"));
        putByte(d, 3, par->boolValue(0, u"_IDC_RipristinoZone") ? 1 : 0);
        putByte(d, 4, par->boolValue(0, u"_IDC_RitardoRipristino") ? 1 : 0);
    }
    return true;
}

bool decodeAccounts(CodecContext& ctx, int record, const QByteArray& r)
{
    if (record == 0) {
        Table& master = ctx.db.master();
        const int me = master.current();
        if (me < 0)
            return false;
        for (int n = 1; n <= kAccounts; ++n) {
            QString code;
            for (int k = 0; k < kAccountBytes; ++k) {
                const quint8 b = byteAt(r, 5 * (n - 1) + k);
                // Reading stops at the first byte outside the account alphabet. "12A" padded with
                // a blank reads back as "12A", and four blanks give an empty code.
                if (!isAccountChar(b))
                    break;
                code += QChar(b);
            }
            // A field that cannot be stored stops the step at that account, and the accounts
            // before it stay written.
            if (!setField(master, me, accountField(n), code))
                return false;
        }
    } else if (record == kDiallingRecord) {
        Table* par = parameters(ctx);
        if (!par)
            return false;
        // Bytes 3 and 4 are truth values: any non-zero byte sets the flag.
        return setField(*par, 0, u"_IDC_NumTentativi", byteAt(r, 0))
            && setField(*par, 0, u"_IDC_Attesa_Risposta", byteAt(r, 1))
            && setField(*par, 0, u"_IDC_RipristinoZone", byteAt(r, 3) != 0)
            && setField(*par, 0, u"_IDC_RitardoRipristino", byteAt(r, 4) != 0);
    }
    return true;
}

// ---- step 35: event codes, 32 events per record as little-endian numbers

constexpr int kCodeRecords = 3;
// Three records of 32 two-byte codes give 96 events, which is 192 bytes of the block image.
constexpr int kCodedEvents = 96;

bool encodeEventCodes(CodecContext& ctx, int record, QByteArray& d)
{
    Table& t = reports(ctx);
    // Rows are picked by event id. Record 1 takes the rows whose ids fall in 33..64, and the k-th
    // of those goes to bytes 2k and 2k+1. Slots with no row are not written.
    const std::vector<int> rows = positionsInIdRange(t, 32 * record + 1, 32 * record + 32);
    for (int k = 0; k < int(rows.size()) && k < 32; ++k) {
        bool ok = false;
        // The code is kept as decimal text. A row whose text does not parse, an empty text
        // included, fails the whole record.
        const int code = t.text(rows[size_t(k)], u"_CodiceIDC").toInt(&ok, 10);
        if (!ok)
            return false;
        putLe16(d, 2 * k, code);
    }
    return true;
}

bool decodeEventCodes(CodecContext& ctx, int record, const QByteArray& r)
{
    gatherRecord(ctx.blockImage, record, r);
    if (record != kCodeRecords - 1)
        return true;
    Table& t = reports(ctx);
    // Rows are walked by position. Row pos gets the 16-bit little-endian number at image offset
    // 2*pos, stored back as decimal text, for at most 96 rows.
    for (int pos = 0, n = qMin(t.count(), kCodedEvents); pos < n; ++pos)
        if (!setField(t, pos, u"_CodiceIDC", QString::number(le16At(ctx.blockImage, 2 * pos))))
            return false;
    return true;
}

// ---- step 36: receivers of each event, one bit set per event

constexpr int kReceiverRecords = 2;
// Two records of 64 one-byte masks cover event ids 1..128.
constexpr int kRoutedEvents = 128;

bool encodeEventReceivers(CodecContext& ctx, int record, QByteArray& d)
{
    Table& t = reports(ctx);
    const std::vector<int> rows = positionsInIdRange(t, 64 * record + 1, 64 * record + 64);
    for (int k = 0; k < int(rows.size()) && k < 64; ++k)
        putByte(d, k, flagBits(t, rows[size_t(k)], u"_Tel", 8));
    return true;
}

bool decodeEventReceivers(CodecContext& ctx, int record, const QByteArray& r)
{
    gatherRecord(ctx.blockImage, record, r);
    if (record != kReceiverRecords - 1)
        return true;
    Table& t = reports(ctx);
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        // A row's mask is found by its id, at image byte id-1: id 70 reads byte 69, which lies in
        // the second record. Rows with ids outside 1..128 are left unchanged.
        const int id = idAt(t, pos);
        if (id >= 1 && id <= kRoutedEvents && !setFlagBits(t, pos, u"_Tel", 8, byteAt(ctx.blockImage, id - 1)))
            return false;
    }
    return true;
}

// ---- step 49: 4+2 format codes, one list per record

const char* const kProtocols[] = {"CONTACT ID", "ADEMCO(4+2)", "SIA FSK"};
constexpr int kProtocolCount = 3;
constexpr int kSystemCodes = 15; // bytes 15 and 16 of record 5 carry other things
constexpr int kRowsPerRecord = 64;

// One 4+2 code list: the table, the field holding each code as hex text, and how many of the
// table's leading rows the record carries.
struct CodeList {
    const char16_t* table;
    const char16_t* field;
    int rows;
};

// Indexed by record number 0..5. Record 6 carries the receivers' protocols and has no entry here.
const CodeList kCodeLists[6] = {
    {u"CDSet_Utenti", u"_FPT_Ins", kRowsPerRecord},
    {u"CDSet_Utenti", u"_FPT_Dis", kRowsPerRecord},
    {u"CDSet_Ingressi", u"_FPT_AllZona", kRowsPerRecord},
    {u"CDSet_Ingressi", u"_FPT_RipAllZona", kRowsPerRecord},
    {u"CDSet_Ingressi", u"_FPT_CodEscZona", kRowsPerRecord},
    {u"CDSet_FPT", u"_Code", kSystemCodes},
};

bool encodeFourPlusTwo(CodecContext& ctx, int record, QByteArray& d)
{
    if (record >= 0 && record <= 5) {
        const CodeList& list = kCodeLists[record];
        Table& t = ctx.db.table(list.table);
        // At most list.rows rows are sent. A table with fewer rows leaves the remaining bytes
        // unwritten.
        for (int pos = 0, n = qMin(t.count(), list.rows); pos < n; ++pos) {
            const auto code = hexByte(t.text(pos, list.field));
            // A code that is not a valid hex byte fails the record.
            if (!code)
                return false;
            putByte(d, pos, *code);
        }
        if (record == 5) {
            Table* par = parameters(ctx);
            // Byte 15 packs the receivers' _FPT_Enable flags into one byte. Byte 16 repeats
            // _IDC_RitardoRipristino and is 0 when the parameters table is empty.
            putByte(d, 15, packRowFlags(receivers(ctx), u"_FPT_Enable"));
            putByte(d, 16, par && par->boolValue(0, u"_IDC_RitardoRipristino") ? 1 : 0);
        }
    } else if (record == 6) {
        Table& t = receivers(ctx);
        for (int pos = 0, n = qMin(t.count(), kRowsPerRecord); pos < n; ++pos) {
            const QString protocol = t.text(pos, u"_FPT_Cod");
            // A name matching none of the three protocols is sent as 0, the same as the first
            // protocol.
            int at = 0;
            for (int k = 0; k < kProtocolCount; ++k)
                if (protocol == QLatin1String(kProtocols[k]))
                    at = k;
            putByte(d, pos, at);
        }
    }
    return true;
}

bool decodeFourPlusTwo(CodecContext& ctx, int record, const QByteArray& r)
{
    if (record >= 0 && record <= 5) {
        const CodeList& list = kCodeLists[record];
        Table& t = ctx.db.table(list.table);
        for (int pos = 0, n = qMin(t.count(), list.rows); pos < n; ++pos)
            if (!setField(t, pos, list.field, hexText(byteAt(r, pos))))
                return false;
        if (record == 5) {
            if (!unpackRowFlags(receivers(ctx), u"_FPT_Enable", byteAt(r, 15)))
                return false;
            if (Table* par = parameters(ctx))
                return setField(*par, 0, u"_IDC_RitardoRipristino", (byteAt(r, 16) & 1) != 0);
        }
    } else if (record == 6) {
        Table& t = receivers(ctx);
        for (int pos = 0, n = qMin(t.count(), kRowsPerRecord); pos < n; ++pos) {
            const quint8 b = byteAt(r, pos);
            // A byte of 3 or more names no protocol and leaves the receiver's field as it was.
            if (b < kProtocolCount && !setField(t, pos, u"_FPT_Cod", QString::fromLatin1(kProtocols[b])))
                return false;
        }
    }
    return true;
}

} // namespace

// Registers the pairs under their step numbers; an entry already at one of those steps is
// replaced.
void addContactIdCodecs(StepCodecTable& t)
{
    t[33] = {encodeReceiverNumbers, decodeReceiverNumbers};
    t[34] = {encodeAccounts, decodeAccounts};
    t[35] = {encodeEventCodes, decodeEventCodes};
    t[36] = {encodeEventReceivers, decodeEventReceivers};
    t[49] = {encodeFourPlusTwo, decodeFourPlusTwo};
}

} // namespace qor
