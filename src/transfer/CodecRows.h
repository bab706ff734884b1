#pragma once
// Row and byte helpers shared by the block codecs: bounded byte access, addressing rows by _ID range,
// numbered flag fields as bits, vocabulary words, and field tables (one row's fields laid out over a
// step's records, a field per entry).

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <span>
#include <vector>

namespace qor {

class Database;
class Table;
struct ValueList;

namespace codec {

// Puts a table's current row back when a codec has walked it (nested views follow the parent's row).
class KeepCurrent {
public:
    explicit KeepCurrent(Table& t);
    ~KeepCurrent();
    KeepCurrent(const KeepCurrent&) = delete;
    KeepCurrent& operator=(const KeepCurrent&) = delete;

private:
    Table& table_;
    qint64 row_;
};

// Byte i of a reply or block; 0 outside it, so a short reply never reads past its end.
inline quint8 byteAt(const QByteArray& b, int i)
{
    return (i >= 0 && i < b.size()) ? quint8(b[i]) : 0;
}
inline void putByte(QByteArray& b, int i, int v)
{
    if (i >= 0 && i < b.size())
        b[i] = char(v & 0xFF);
}
inline void putBe16(QByteArray& b, int i, int v)
{
    putByte(b, i, v >> 8);
    putByte(b, i + 1, v);
}
inline void putLe16(QByteArray& b, int i, int v)
{
    putByte(b, i, v);
    putByte(b, i + 1, v >> 8);
}
inline int be16At(const QByteArray& b, int i) { return (byteAt(b, i) << 8) | byteAt(b, i + 1); }
inline int le16At(const QByteArray& b, int i) { return byteAt(b, i) | (byteAt(b, i + 1) << 8); }
inline void fill(QByteArray& b, int from, int to, char c)
{
    for (int i = from; i <= to && i < b.size(); ++i)
        if (i >= 0)
            b[i] = c;
}

// Copies the first `size` bytes of a record's reply into the block image at record * size.
void gatherRecord(QByteArray& blockImage, int record, const QByteArray& reply, int size = 64);

// Positions (0-based, view order) of the rows whose _ID lies in first..last.
std::vector<int> positionsInIdRange(const Table& t, int first, int last);

// The _ID of the row at a position; 0 when it has none.
int idAt(const Table& t, int pos);

// Sets a field through the field rules; false when the table refused it.
bool setField(Table& t, int pos, QStringView field, const QVariant& v);

// Fields prefix1..prefixN as bits 0..N-1 of a byte, and back.
quint8 flagBits(const Table& t, int pos, QStringView prefix, int count);
bool setFlagBits(Table& t, int pos, QStringView prefix, int count, quint8 bits);

// One flag per row packed into one byte, as the panel counts them: reading takes bit 0 for the first
// row and shifts right; writing ORs 0x80 per set flag and shifts right after every row but the last,
// so with 8 rows row i ends in bit i-1 (with fewer rows the bits end higher). Only the first 8 rows
// fit in the byte.
quint8 packRowFlags(const Table& t, QStringView field);
bool unpackRowFlags(Table& t, QStringView field, quint8 bits);

// The word of the vocabulary at a message index: the row at position index of CDSet_Messaggi. An
// index past the vocabulary gives an empty word (the index itself is kept by the caller).
QString vocabularyWord(Database& db, int index);
// Sets _IMsg<k> to the index and _Msg<k> to its word.
bool setMessage(Database& db, Table& t, int pos, int k, int index);

// How a field is coded in its bytes.
enum class FieldCoding : quint8 {
    U8,        // the number's low 8 bits
    Flag,      // nonzero is true; written 0 or 1
    Index,     // the position of the text in its list; written 0xFF for a text not in it
    Padded,    // text: the span's nonzero bytes; written as the characters and one zero byte
    ZeroEnded, // text: up to the first zero byte within the span; written as Padded
    Octets,    // an address a.b.c.d, one byte per part
};

// One entry of a field table: the field, the record of the step and the byte of that record where it
// stands, and how it is coded there.
struct RecordField {
    int record;
    int byte;
    FieldCoding coding;
    const char16_t* field;
    int span = 1;                         // bytes of a text
    const ValueList* (*list)() = nullptr; // Index: the list the position is taken in
};

// The bytes of one record of a write: every field of the table that stands in `record`, taken from
// row pos. A text is cut so that its zero byte still fits in the 64-byte record. False when an
// address field does not hold an address.
bool encodeRecordFields(const Table& t, int pos, std::span<const RecordField> fields, int record,
                        QByteArray& d);
// Sets row pos from one record of a reply, field after field in the table's order. A position past
// its list, or a value the table refuses, fails the record; the fields set before it keep their value.
bool decodeRecordFields(Table& t, int pos, std::span<const RecordField> fields, int record,
                        const QByteArray& r);

} // namespace codec
} // namespace qor
