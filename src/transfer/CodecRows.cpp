#include "transfer/CodecRows.h"

#include "data/Database.h"
#include "data/Table.h"

namespace qor::codec {

KeepCurrent::KeepCurrent(Table& t) : table_(t), row_(t.rowId(t.current())) {}

KeepCurrent::~KeepCurrent()
{
    const int pos = table_.positionOf(row_);
    if (pos >= 0)
        table_.setCurrent(pos);
}

void gatherRecord(QByteArray& blockImage, int record, const QByteArray& reply, int size)
{
    const int offset = record * size;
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
        if (!t.setValue(pos, field, (bits & 1) != 0))
            return false;
        bits >>= 1;
    }
    return true;
}

QString vocabularyWord(Database& db, int index)
{
    Table& words = db.table(u"CDSet_Messaggi");
    if (index < 0 || index >= words.count())
        return {};
    return words.text(index, u"_Messaggio");
}

bool setMessage(Database& db, Table& t, int pos, int k, int index)
{
    const QString n = QString::number(k);
    return t.setValue(pos, QStringLiteral("_IMsg") + n, index)
        && t.setValue(pos, QStringLiteral("_Msg") + n, vocabularyWord(db, index));
}

} // namespace qor::codec
