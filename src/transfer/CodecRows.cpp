/*
 * Provides the row and byte helpers the block codecs share: gathering record replies into a block
 * image, finding rows by _ID range, packing numbered or per-row flag fields into bytes, looking up
 * vocabulary words, and encoding or decoding a row through a table of RecordField entries. Reads
 * go through byteAt and writes through putByte, so a position outside a buffer reads as zero and
 * is never written. KeepCurrent saves a table's current row by id when constructed and restores it
 * when destroyed, so a codec can move between positions freely in between.
 */
#include "transfer/CodecRows.h"

#include "data/Database.h"
#include "data/Table.h"
#include "data/ValueLists.h"
#include "transfer/BlockEncodings.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCodecFields, "qor.transfer.fields", QtInfoMsg)

namespace qor::codec {

// The row is remembered by its id, not its position, so it is found again even if positions shift
// while the codec works.
KeepCurrent::KeepCurrent(Table& t) : table_(t), row_(t.rowId(t.current())) {}

KeepCurrent::~KeepCurrent()
{
    const int pos = table_.positionOf(row_);
    // When the row is gone, positionOf gives a negative value and the current row is left as it
    // is.
    if (pos >= 0)
        table_.setCurrent(pos);
}

void gatherRecord(QByteArray& blockImage, int record, const QByteArray& reply, int size)
{
    const int offset = record * size;
    // The image grows with zero bytes to hold this record. Receiving record 2 of size 64 first
    // makes a 192-byte image whose bytes 0-127 are zero.
    if (blockImage.size() < offset + size)
        blockImage.resize(offset + size, '\0');
    for (int i = 0; i < size; ++i)
        blockImage[offset + i] = char(byteAt(reply, i));
}

std::vector<int> positionsInIdRange(const Table& t, int first, int last)
{
    std::vector<int> out;
    for (int pos = 0, n = t.count(); pos < n; ++pos) {
        const QVariant v = t.value(pos, u"_ID");
        // Rows without an _ID value are skipped; they are not treated as id 0.
        if (!v.isValid() || v.isNull())
            continue;
        const int id = v.toInt();
        if (id >= first && id <= last)
            out.push_back(pos);
    }
    return out;
}

int idAt(const Table& t, int pos)
{
    return t.intValue(pos, u"_ID", 0);
}

bool setField(Table& t, int pos, QStringView field, const QVariant& v)
{
    return t.setValue(pos, field, v);
}

quint8 flagBits(const Table& t, int pos, QStringView prefix, int count)
{
    quint8 bits = 0;
    for (int k = 0; k < count && k < 8; ++k)
        if (t.boolValue(pos, prefix.toString() + QString::number(k + 1)))
            bits |= quint8(1u << k);
    return bits;
}

bool setFlagBits(Table& t, int pos, QStringView prefix, int count, quint8 bits)
{
    for (int k = 0; k < count && k < 8; ++k)
        if (!t.setValue(pos, prefix.toString() + QString::number(k + 1), ((bits >> k) & 1) != 0))
            return false;
    return true;
}

quint8 packRowFlags(const Table& t, QStringView field)
{
    const int rows = qMin(t.count(), 8);
    quint8 bits = 0;
    for (int pos = 0; pos < rows; ++pos) {
        if (t.boolValue(pos, field))
            bits |= 0x80;
        if (pos < rows - 1)
            bits >>= 1;
    }
    return bits;
}

bool unpackRowFlags(Table& t, QStringView field, quint8 bits)
{
    const int rows = qMin(t.count(), 8);
    for (int pos = 0; pos < rows; ++pos) {
        // Row i takes bit i of the byte given.
        if (!t.setValue(pos, field, (bits & 1) != 0))
            return false;
        bits >>= 1;
    }
    return true;
}

QString vocabularyWord(Database& db, int index)
{
    Table& words = db.table(u"CDSet_Messaggi");
    // A negative or too-large index gives an empty word and does not fail.
    if (index < 0 || index >= words.count())
        return {};
    return words.text(index, u"_Messaggio");
}

bool setMessage(Database& db, Table& t, int pos, int k, int index)
{
    const QString n = QString::number(k);
    // Because of the && short-circuit, _Msg is set only when _IMsg was accepted.
    return t.setValue(pos, QStringLiteral("_IMsg") + n, index)
        && t.setValue(pos, QStringLiteral("_Msg") + n, vocabularyWord(db, index));
}

namespace {

constexpr int kRecordBytes = 64;

} // namespace

bool encodeRecordFields(const Table& t, int pos, std::span<const RecordField> fields, int record,
                        QByteArray& d)
{
    for (const RecordField& f : fields) {
        // Entries of other records are skipped, so one field table serves every record of a step.
        if (f.record != record)
            continue;
        switch (f.coding) {
        case FieldCoding::U8:
            putByte(d, f.byte, t.intValue(pos, f.field));
            break;
        case FieldCoding::Flag:
            putByte(d, f.byte, t.boolValue(pos, f.field) ? 1 : 0);
            break;
        case FieldCoding::Index: {
            const int at = f.list()->indexOf(t.text(pos, f.field));
            putByte(d, f.byte, at < 0 ? 0xFF : at);
            break;
        }
        case FieldCoding::Padded:
        case FieldCoding::ZeroEnded:
            // left() keeps the text short enough that a zero byte still fits inside the 64 bytes:
            // a text at byte 50 keeps at most 13 characters.
            TextToBytes(d, f.byte, t.text(pos, f.field).left(kRecordBytes - f.byte - 1));
            break;
        case FieldCoding::Octets: {
            const auto octets = DottedToAddress(t.text(pos, f.field));
            if (!octets) {
                qCWarning(lcCodecFields)
                    << QStringView(f.field) << "is not an address:" << t.text(pos, f.field);
                // Bytes of the fields handled before this one are already in d when the record
                // fails.
                return false;
            }
            for (int k = 0; k < 4; ++k)
                putByte(d, f.byte + k, (*octets)[size_t(k)]);
            break;
        }
        }
    }
    return true;
}

bool decodeRecordFields(Table& t, int pos, std::span<const RecordField> fields, int record,
                        const QByteArray& r)
{
    for (const RecordField& f : fields) {
        if (f.record != record)
            continue;
        QVariant v;
        switch (f.coding) {
        case FieldCoding::U8:
            v = int(byteAt(r, f.byte));
            break;
        case FieldCoding::Flag:
            v = byteAt(r, f.byte) != 0;
            break;
        case FieldCoding::Index: {
            const quint8 b = byteAt(r, f.byte);
            if (b >= f.list()->size()) {
                qCWarning(lcCodecFields)
                    << "byte" << f.byte << "value" << b << "is not in the list of" << QStringView(f.field);
                return false;
            }
            v = f.list()->textAt(b);
            break;
        }
        case FieldCoding::Padded:
            v = paddedText(r, f.byte, f.span);
            break;
        case FieldCoding::ZeroEnded:
            // The text stops at the first zero within the span, while Padded above keeps reading
            // past zeros.
            v = TextFromBytes(r, f.byte, f.span);
            break;
        case FieldCoding::Octets:
            v = octetsText(r, f.byte);
            break;
        }
        if (!setField(t, pos, f.field, v))
            return false;
    }
    return true;
}

} // namespace qor::codec
